/*
 * Simulates a small wind farm day by day and hands out its event log one record at a time. Next
 * takes the following event of the current day and calls GenerateDay when the day is used up;
 * GenerateDay draws the weather, lists stops and shadow phases and sorts them by time. Both share
 * State: the stop intervals noted while a day is built later decide which records show a standing
 * turbine, and the receptors' year counters carry over from day to day. The static Fill functions
 * run a generator of their own and append its records to a table.
 */
#include "testlog/LogGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/app/EventText.h"
#include "core/app/TranslationTable.h"
#include "core/log/EventCatalogue.h"
#include "core/log/LogTable.h"

namespace {

// splitmix64: small, fast and the same on every platform (std distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t NextU64() {
        // The state moves on by a fixed odd step and the lines below only mix a copy of it, so a
        // seed of 0 works too. The unsigned arithmetic is meant to wrap around at 64 bits.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    double Uniform() { return double(NextU64() >> 11) * (1.0 / 9007199254740992.0); }
    // [lo, hi]
    int Range(int lo, int hi) { return lo + int(NextU64() % uint64_t(hi - lo + 1)); }
    // Takes one number from the generator whatever the outcome. With p = 0 it is never true, with
    // p = 1 it is true each time.
    bool Chance(double p) { return Uniform() < p; }
    // Roughly normal, mean 0, deviation 1.
    double Gauss() { return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0) * 1.7320508; }

private:
    uint64_t state_;
};

constexpr int DaySeconds = 86400;
constexpr int DayAllowance = 30 * 60;       // real shadow per receptor and day
constexpr int YearAllowance = 8 * 60 * 60;  // real shadow per receptor and year

// Event codes used below.
enum Code : int {
    TheoShadow = 1,
    Shadow = 2,
    StopWea = 3,
    Restart = 4,
    StartWea = 5,
    StopManual = 6,
    ShadowEnd = 7,
    StopSoundOption = 8,
    StopSpecial = 9,
    StartManual = 10,
    MeanValues = 11,
    StopNoise = 12,
    StartNoise = 13,
    LocalOn = 14,
    LocalOff = 15,
    StopBat = 16,
    StartBat = 17,
    StopLoad = 18,
    StartLoad = 19,
    StopCalendar = 20,
    StartCalendar = 21,
    TheoShadowEnd = 22,
    TheoNoSun = 23,
    TheoStopped = 24,
    TheoNoSunStopped = 25,
    DayLoadReached = 26,
    YearLoadReached = 27,
    StopShadow = 28,
    StopShadowLowPower = 29,
    ShadowEndSunset = 30,
    Sunrise = 31,
    Sunset = 32,
    BatPhaseBegin = 33,
    BatPhaseEnd = 34,
    StartShadow = 35,
    StopSector = 36,
    StartSector = 37,
    CalendarPhaseBegin = 38,
    CalendarPhaseEnd = 39,
    // Time slices 1 to 22 use 40 to 61 for their begin and 62 to 83 for their end, each as base +
    // k - 1. Slice 3 is thus 42 and 64.
    TimeSliceBegin1 = 40,
    TimeSliceEnd1 = 62,
    BirdPhaseBegin = 84,
    BirdPhaseEnd = 85,
    StopBird = 86,
    StartBird = 87,
};

}  // namespace

struct LogGenerator::Event {
    // Seconds since midnight. The numbers of receptor (io) and turbine (wea) count from 1; 0 means
    // the event belongs to none. The two counters are filled for shadow events only and stay 0 for
    // the rest.
    int time = 0;
    int code = 0;
    int io = 0;
    int wea = 0;
    int dayCounter = 0;
    int yearCounter = 0;
};

struct LogGenerator::State {
    explicit State(const LogGeneratorOptions& options) : texts(QStringLiteral("LogTexts")) {
        // The language has to be set before the loop, which formats the text of every code once so
        // that Next only needs a lookup.
        texts.SetLanguage(options.Language);
        for (int code = 0; code <= EventCatalogue::MaxCode; ++code)
            eventTexts[size_t(code)] = FormatEventText(code, texts);
    }

    TranslationTable texts;
    std::array<QString, EventCatalogue::MaxCode + 1> eventTexts;
    int dayIndex = 0;  // days generated so far
    QDate day;         // day of `events`
    int position = 0;
    std::vector<Event> events;
    size_t next = 0;
    std::vector<int> yearCounters;                          // per receptor, seconds
    std::vector<std::vector<std::pair<int, int>>> stopped;  // per turbine: [from, to) of the day
    std::vector<int> nacelle;                               // per turbine, degrees

    // Weather of the day.
    double windBase = 0;
    double windDirection = 0;
    double rain = 0;  // mm/h while it rains, 0 on a dry day
    bool sunny = false;
    // The seed 0 is never drawn from: GenerateDay replaces this generator before the first record
    // is made.
    Rng measure{0};
};

LogGenerator::LogGenerator(const LogGeneratorOptions& options) : options_(options) {
    // At least one of each is needed: GenerateDay takes a remainder by the number of turbines,
    // which would be a division by zero with none. The values are corrected before Reset, which
    // sizes its vectors by them.
    options_.Turbines = std::max(1, options_.Turbines);
    options_.Receptors = std::max(1, options_.Receptors);
    if (!options_.StartDate.isValid()) options_.StartDate = QDate(2021, 1, 1);
    Reset();
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
LogGenerator::~LogGenerator() = default;

// A fresh State has no events and day index 0, so the next call of Next generates the first day
// again. All year counters start at 0, even if the log begins in the middle of a year.
void LogGenerator::Reset() {
    state_ = std::make_unique<State>(options_);
    state_->yearCounters.assign(size_t(options_.Receptors), 0);
    state_->nacelle.assign(size_t(options_.Turbines), 225);
    state_->stopped.assign(size_t(options_.Turbines), {});
}

// The order of the parts matters: the stops of the turbines are noted first, because the shadow
// phases ask whether their turbine is standing. Each draw also shifts the ones after it, so an
// added or moved draw changes the rest of the day for a given seed.
void LogGenerator::GenerateDay() {
    State& s = *state_;
    const QDate day = options_.StartDate.addDays(s.dayIndex);
    ++s.dayIndex;
    s.day = day;
    s.events.clear();
    s.next = 0;
    for (auto& intervals : s.stopped) intervals.clear();
    if (day.month() == 1 && day.day() == 1)
        std::fill(s.yearCounters.begin(), s.yearCounters.end(), 0);

    // One generator per day: a day's rows depend on the seed and the day alone (plus the
    // counters carried over), which keeps long logs cheap to reproduce.
    Rng rng(options_.Seed * 0x2545F4914F6CDD1Dull ^ uint64_t(day.toJulianDay()));
    // The measurements get a generator that outlives this function. Its seed is the day's first
    // number, so it does not depend on how many draws the events below take.
    s.measure = Rng(rng.NextU64());

    const int turbines = options_.Turbines;
    const int receptors = options_.Receptors;
    const int doy = day.dayOfYear();
    // Zero at day 80, near the spring equinox, and almost 1 at day 171. The day then lasts 16.3
    // hours around 12:40, from about 4:31 to 20:49.
    const double season = std::sin(2 * std::numbers::pi * (doy - 80) / 365.25);
    const double dayLength = 12 * 3600 + 4.3 * 3600 * season;  // about 53 degrees north
    const int noon = 12 * 3600 + 40 * 60;
    const int sunrise = int(noon - dayLength / 2);
    const int sunset = int(noon + dayLength / 2);
    // 1 April to 31 October in a common year, one day earlier in a leap year.
    const bool summer = doy >= 91 && doy <= 304;

    // Turns an even draw into a Rayleigh distribution, with many moderate days and few windy ones:
    // 0.5 gives about 5.8. The factor 0.999 keeps the logarithm's argument at 0.001 or more, which
    // limits the result to about 18.4.
    s.windBase = std::clamp(7.0 * std::sqrt(-std::log(1.0 - rng.Uniform() * 0.999)), 0.0, 22.0);
    // fmod keeps the sign of its argument. The four added turns keep the sum positive, as Gauss
    // cannot go below about -3.5.
    s.windDirection = std::fmod(200 + 90 * rng.Gauss() + 360 * 4, 360);
    // Three days in ten are wet. The product of two draws favours small amounts, and only a dry
    // day can be sunny.
    s.rain = rng.Chance(0.3) ? 0.1 + 4.0 * rng.Uniform() * rng.Uniform() : 0.0;
    s.sunny = s.rain == 0.0 && rng.Chance(0.65);

    auto add = [&](int time, int code, int io, int wea) {
        Event e;
        // Keeps the event on its own day: a time past midnight becomes 23:59:59.
        e.time = std::clamp(time, 0, DaySeconds - 1);
        e.code = code;
        e.io = io;
        e.wea = wea;
        s.events.push_back(e);
    };
    auto stopInterval = [&](int wea, int from, int to) {
        // Intervals are half-open, so their end may be 86400, the whole rest of the day. They may
        // overlap, since readers only ask whether one of them covers a time.
        s.stopped[size_t(wea - 1)].push_back(
            {std::clamp(from, 0, DaySeconds), std::clamp(to, 0, DaySeconds)});
    };
    // Stop and start of one turbine for a cause within the day.
    auto stopStart = [&](int wea, int from, int to, int stopCode, int startCode) {
        // Leaves room for the start at least one second after the stop. A bat stop from 21:00 for
        // four hours would end at second 90000 and is cut to 86399.
        from = std::clamp(from, 0, DaySeconds - 2);
        to = std::clamp(to, from + 1, DaySeconds - 1);
        add(from, stopCode, 0, wea);
        add(to, startCode, 0, wea);
        stopInterval(wea, from, to);
    };

    add(sunrise, Sunrise, 0, 0);
    add(sunset, Sunset, 0, 0);
    // 144 rows, from 0:00 to 23:50.
    for (int t = 0; t < DaySeconds; t += 600) add(t, MeanValues, 0, 0);

    for (int wea = 1; wea <= turbines; ++wea) {
        // Noise protection at night for every other turbine: started in the morning, stopped
        // in the evening (the night's stop spans midnight).
        if (wea % 2 == 0) {
            const int start = 6 * 3600 + rng.Range(0, 120);
            const int stop = 22 * 3600 + rng.Range(0, 120);
            add(start, StartNoise, 0, wea);
            add(stop, StopNoise, 0, wea);
            // The list covers one day only, so the night's stop is entered as two pieces, before
            // the morning start and after the evening stop.
            stopInterval(wea, 0, start);
            stopInterval(wea, stop, DaySeconds);
        }
        // Bats: warm, calm summer evenings.
        if (summer && s.windBase < 7 && rng.Chance(0.5)) {
            const int from = sunset + rng.Range(0, 1800);
            stopStart(wea, from, from + rng.Range(3600, 4 * 3600), StopBat, StartBat);
        }
        if (rng.Chance(0.08)) {
            const int from = rng.Range(7 * 3600, 20 * 3600);
            stopStart(wea, from, from + rng.Range(900, 7200), StopLoad, StartLoad);
        }
        // Zero when the wind blows from the middle of the turbine's sector, which lies opposite 40
        // * wea. For turbine 1 that is 220 degrees: 220 - 40 + 720 leaves 180 after fmod, and 180
        // - 180 is 0.
        const double directionOff =
            std::fabs(std::fmod(s.windDirection - 40.0 * wea + 720, 360) - 180);
        if (s.windBase > 9 && directionOff < 30 && rng.Chance(0.5)) {
            const int from = rng.Range(0, 18 * 3600);
            stopStart(wea, from, from + rng.Range(1800, 6 * 3600), StopSector, StartSector);
        }
        if (rng.Chance(0.03)) {
            const int from = rng.Range(0, 22 * 3600);
            // Half of these stops are StopWea and a quarter each of the other two; all three end
            // with StartWea.
            const int stopCode =
                rng.Chance(0.5) ? StopWea : (rng.Chance(0.5) ? StopSoundOption : StopSpecial);
            stopStart(wea, from, from + rng.Range(300, 5400), stopCode, StartWea);
            // The stop lasts at least 300 seconds, so the restart falls inside it.
            if (rng.Chance(0.2)) add(from + 60, Restart, 0, wea);
        }
        // A service visit: local mode, manual stop and start.
        if (rng.Chance(0.01)) {
            const int from = rng.Range(8 * 3600, 11 * 3600);
            const int to = from + rng.Range(3600, 4 * 3600);
            add(from, LocalOn, 0, wea);
            stopStart(wea, from + 30, to - 30, StopManual, StartManual);
            add(to, LocalOff, 0, wea);
        }
        // Time slices of the turbine's programme.
        if (rng.Chance(0.1)) {
            const int k = rng.Range(1, 22);
            const int from = rng.Range(0, 20 * 3600);
            // Only rows: a time slice notes no stop interval and leaves the turbine running.
            add(from, TimeSliceBegin1 + k - 1, 0, wea);
            add(from + rng.Range(600, 3 * 3600), TimeSliceEnd1 + k - 1, 0, wea);
        }
    }
    if (summer && s.windBase < 7) {
        // Begins half an hour before sunset. A StartBat cut to the day's last second was added
        // earlier, so the stable sort keeps it ahead of the phase end.
        add(sunset - 1800, BatPhaseBegin, 0, 0);
        add(DaySeconds - 1, BatPhaseEnd, 0, 0);
    }
    // Bird protection while fields are mown or harvested.
    if (doy >= 121 && doy <= 243 && rng.Chance(0.12)) {
        const int from = 9 * 3600 + rng.Range(0, 1800);
        const int to = 17 * 3600 + rng.Range(0, 1800);
        add(from, BirdPhaseBegin, 0, 0);
        const int wea = rng.Range(1, turbines);
        // One turbine drawn at random stops, five seconds inside the phase, so that its stop and
        // start lie between the phase's begin and end.
        stopStart(wea, from + 5, to - 5, StopBird, StartBird);
        add(to, BirdPhaseEnd, 0, 0);
    }
    // Shutdown calendar.
    if (rng.Chance(0.05)) {
        const int from = rng.Range(8 * 3600, 12 * 3600);
        const int to = from + rng.Range(1800, 3 * 3600);
        add(from, CalendarPhaseBegin, 0, 0);
        const int wea = rng.Range(1, turbines);
        stopStart(wea, from + 2, to - 2, StopCalendar, StartCalendar);
        add(to, CalendarPhaseEnd, 0, 0);
    }

    auto isStopped = [&](int wea, int time) {
        // The end of an interval no longer counts: at the second of its start event the turbine
        // runs again.
        for (const auto& [from, to] : s.stopped[size_t(wea - 1)])
            if (time >= from && time < to) return true;
        return false;
    };

    // Shadow phases: each receptor sees a turbine's shadow in the morning around two times of
    // the year and in the evening around two others.
    for (int io = 1; io <= receptors; ++io) {
        // Shared by the morning and evening phase, so shadow in the morning shortens what is
        // allowed in the evening. yearCounter is a reference into the state and carries over to
        // the next day.
        int dayCounter = 0;
        int& yearCounter = s.yearCounters[size_t(io - 1)];
        // Receptors are dealt out to the turbines in turn: with 4 turbines, receptor 5 belongs to
        // turbine 1 again.
        const int wea = (io - 1) % turbines + 1;
        for (int evening = 0; evening < 2; ++evening) {
            // Fixed for each receptor, without a draw. Receptor 1 has its morning centre at day 60
            // + 37 = 97 and mirrored at day 268.
            const int centre = 60 + (io * 37 + evening * 71) % 90;  // spring; autumn mirrors it
            const int distance = std::min(std::abs(doy - centre), std::abs(doy - (365 - centre)));
            const int halfWidth = 40;
            if (distance >= halfWidth) continue;
            const int maxLength = 1200 + (io * 613) % 1800;
            // Longest at the centre and shrinking evenly towards 40 days away, but at least a
            // minute. Receptor 1 has a maximum of 1813 seconds; ten days off the centre it gets
            // three quarters, 1359.
            const int length = std::max(60, int(maxLength * (1.0 - double(distance) / halfWidth)));
            const int offset = 1800 + (io * 997 + evening * 331) % 3600;
            int from = evening ? sunset - offset - length : sunrise + offset;
            if (evening && rng.Chance(0.3)) from = sunset - length;  // ends at sunset
            from = std::clamp(from, 0, DaySeconds - length - 2);
            const int to = from + length;
            const bool endsAtSunset = evening && to >= sunset;
            // The first second decides for the whole phase. Shadow stops noted for earlier
            // receptors of the same turbine count too.
            const bool weaStopped = isStopped(wea, from);
            const bool sun = s.sunny || rng.Chance(0.2);

            Event e;
            // One event is filled and copied by each put, which reads the counters at that moment.
            // They must therefore be raised before the put that is to show them.
            e.io = io;
            e.wea = wea;
            auto put = [&](int time, int code) {
                e.time = std::clamp(time, 0, DaySeconds - 1);
                e.code = code;
                e.dayCounter = dayCounter;
                e.yearCounter = yearCounter;
                s.events.push_back(e);
            };
            if (!sun || weaStopped) {
                // Without sun or with a standing turbine the shadow is only theoretical, so
                // neither counter grows.
                put(from, !sun && weaStopped ? TheoNoSunStopped : (!sun ? TheoNoSun : TheoStopped));
                put(to, TheoShadowEnd);
                continue;
            }
            put(from, TheoShadow);
            put(from, Shadow);
            // What is left of the tighter allowance, from 0 up to the whole phase. After 1300
            // seconds in the morning, an evening phase of 900 gets 500. With nothing left, the
            // stop comes at the phase's first second.
            const int allowed = std::clamp(
                std::min(DayAllowance - dayCounter, YearAllowance - yearCounter), 0, length);
            if (allowed < length) {
                dayCounter += allowed;
                yearCounter += allowed;
                // One remainder is now 0, and the smaller one names the allowance that ran out; if
                // both did, the day is reported.
                put(from + allowed, DayAllowance - dayCounter <= YearAllowance - yearCounter
                                        ? DayLoadReached
                                        : YearLoadReached);
                put(from + allowed, s.windBase < 4 ? StopShadowLowPower : StopShadow);
                // Makes the records of this turbine show a standstill until the phase ends.
                stopInterval(wea, from + allowed, to);
                if (!endsAtSunset) put(to, StartShadow);
            } else {
                dayCounter += length;
                yearCounter += length;
            }
            put(to, TheoShadowEnd);
            put(to, endsAtSunset ? ShadowEndSunset : ShadowEnd);
        }
    }

    // Events were added cause by cause, not by time. The sort has to be stable so that events of
    // the same second keep their order, such as TheoShadow before Shadow.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
}

bool LogGenerator::Next(LogRecord& record) {
    State& s = *state_;
    while (s.next >= s.events.size()) {
        // dayIndex counts the days already generated, so with Days = 1 one day is made and the
        // next request ends here. The caller's record is left untouched then.
        if (options_.Days > 0 && s.dayIndex >= options_.Days) return false;
        GenerateDay();
    }
    const Event& e = s.events[s.next++];
    Rng& rng = s.measure;
    const int level = options_.ProtocolLevel;

    // Callers pass the same record again and again; clearing it keeps old values out of fields
    // that this level does not set.
    record = LogRecord();
    record.Position = ++s.position;
    record.Datum = s.day;
    record.Uhrzeit = e.time;
    record.IO = e.io;
    record.WEA = e.wea;
    record.HiddenTageszaehler = e.dayCounter;
    record.HiddenJahreszaehler = e.yearCounter;
    record.HiddenEreignis = e.code;
    record.Ereignis = s.eventTexts[size_t(e.code)];

    const double hour = e.time / 3600.0;
    // Events without a turbine, such as the mean values, take the measurements of turbine 1.
    const int wea = e.wea > 0 ? e.wea : 1;
    double wind =
        s.windBase + 1.5 * std::sin(2 * std::numbers::pi * (hour / 24.0) + wea) + 0.8 * rng.Gauss();
    wind = std::clamp(wind, 0.0, 35.0);
    bool stopped = false;
    for (const auto& [from, to] : s.stopped[size_t(wea - 1)])
        if (e.time >= from && e.time < to) stopped = true;
    // A turbine produces from wind 3 up to but not including 25. Outside that range it idles
    // slowly, while a stopped one has rotor speed 0.
    const bool producing = !stopped && wind >= 3.0 && wind < 25.0;
    const double rotor = producing ? std::min(16.0, 5.0 + wind) : (stopped ? 0.0 : 0.4 * wind);
    // Cubic growth from wind 3, reaching the limit of 3000 at 12. Wind 7.5 is half-way and gives
    // an eighth, 375.
    const double power =
        producing ? std::min(3000.0, 3000.0 * std::pow((wind - 3.0) / 9.0, 3)) : 0.0;
    int& nacelle = s.nacelle[size_t(wea - 1)];
    // Follows the wind within 8 degrees. Adding 360 keeps the remainder from going negative: 3 - 8
    // becomes 355.
    nacelle = (int(s.windDirection) + rng.Range(-8, 8) + 360) % 360;

    const double doyAngle = 2 * std::numbers::pi * (s.day.dayOfYear() - 15) / 365.25;
    // Before the noise, the daily mean runs from 0 in mid-January to 18 in mid-July, with a swing
    // of 4 that peaks at 15:00.
    const double temperature = 9.0 - 9.0 * std::cos(doyAngle) +
                               4.0 * std::sin(2 * std::numbers::pi * (hour - 9.0) / 24.0) +
                               0.5 * rng.Gauss();
    const double humidity =
        std::clamp(78.0 - 2.0 * (temperature - 9.0) + (s.rain > 0 ? 15.0 : 0.0) + 3.0 * rng.Gauss(),
                   20.0, 100.0);
    const double rain = s.rain > 0 ? std::max(0.0, s.rain * (0.5 + rng.Uniform())) : 0.0;

    // Rounded to the record format's resolution: n / 10.0 is the double that "n" with one
    // implied decimal reads back as.
    record.Niederschlag =
        level >= 5 ? std::round(rain * 100) / 100.0 : std::round(rain * 10) / 10.0;
    record.Windgeschwindigkeit = std::round(wind * 10) / 10.0;
    record.Rotordrehzahl = std::round(rotor * 10) / 10.0;
    record.Gondelposition = double(nacelle);
    record.Leistung = std::round(power);
    // "2" covers a turbine that is not stopped but has too little or too much wind to produce.
    record.StatusWEA =
        stopped ? QStringLiteral("4") : (producing ? QStringLiteral("1") : QStringLiteral("2"));
    if (level >= 2) record.Temperatur = std::round(temperature * 100) / 100.0;
    if (level >= 4) record.Luftfeuchte = std::round(humidity * 100) / 100.0;
    return true;
}

void LogGenerator::FillRows(LogTable& table, qsizetype rows, const LogGeneratorOptions& options) {
    // Days is cleared in a copy, so Next never runs dry and the row count alone ends the loop.
    LogGeneratorOptions endless = options;
    endless.Days = 0;
    LogGenerator generator(endless);
    LogRecord record;
    for (qsizetype i = 0; i < rows && generator.Next(record); ++i) table.Append(record);
}

void LogGenerator::FillDays(LogTable& table, const LogGeneratorOptions& options) {
    // options.Days must be above 0 here: otherwise Next never returns false and the loop would not
    // end.
    LogGenerator generator(options);
    LogRecord record;
    while (generator.Next(record)) table.Append(record);
}

void LogGenerator::FillRange(LogTable& table, const QDate& from, const QDate& to,
                             const LogGeneratorOptions& options) {
    LogGeneratorOptions upTo = options;
    // Both ends count: from 1 to 3 January makes 3 days. A `to` before the start gives 0 or less,
    // which the generator would take as endless, hence the return below.
    upTo.Days = int(options.StartDate.daysTo(to)) + 1;
    if (upTo.Days <= 0 || from > to) return;
    LogGenerator generator(upTo);
    LogRecord record;
    int position = 0;
    while (generator.Next(record)) {
        // Earlier days are generated and dropped, not skipped, because the year counters build up
        // over them. The cost therefore grows with the distance from options.StartDate.
        if (*record.Datum < from) continue;
        record.Position = ++position;
        table.Append(record);
    }
}
