/*
 * Builds the JSON of both statistics kinds by appending to one byte array. No separate state is
 * kept for commas: the helpers look at the last byte written, and an opening brace or bracket
 * there means that the next entry is the first. The array therefore has to be extended strictly in
 * output order, with each key followed at once by its value. Shadow and Downtime share the helpers
 * and the outer shape, and the per-day part is added to a receptor only when compliance figures
 * are passed.
 */
#include "cli/StatisticsJson.h"

#include "cli/JsonOutput.h"
#include "core/app/Formats.h"
#include "core/statistics/DowntimeStatistics.h"
#include "core/statistics/ShadowCompliance.h"
#include "core/statistics/ShadowStatistics.h"

namespace StatisticsJson {

namespace {

// After "{" the key follows directly; after a finished value, as in {"IO":1, a comma goes in
// first. The name is written without escaping, so it must be a plain literal that needs none.
void Key(QByteArray& out, const char* name) {
    if (!out.endsWith('{')) out += ',';
    out += '"';
    out += name;
    out += "\":";
}

void Int(QByteArray& out, const char* name, qint64 value) {
    Key(out, name);
    out += QByteArray::number(value);
}

void Text(QByteArray& out, const char* name, const QString& value) {
    Key(out, name);
    JsonOutput::AppendString(out, value);
}

// Formats appends the bare date, so the quotes are added around it here; the key is fixed because
// both event lists use the same one.
void Date(QByteArray& out, const QDate& datum) {
    Key(out, "Datum");
    out += '"';
    Formats::AppendDate(out, datum);
    out += '"';
}

void Time(QByteArray& out, int uhrzeit) {
    Key(out, "Uhrzeit");
    out += '"';
    Formats::AppendTime(out, uhrzeit);
    out += '"';
}

void Bool(QByteArray& out, const char* name, bool value) {
    Key(out, name);
    out += value ? "true" : "false";
}

// "Days":[{"Date","Seconds","DayCounterMax","OverLimit"}],"Years":[{"Year","Seconds","OverLimit"}]
void ByDay(QByteArray& out, const ReceptorCompliance& receptor) {
    Key(out, "Days");
    out += '[';
    for (const ShadowDay& day : receptor.Days) {
        // A comma goes before every element but the first: right after "[" the last byte is the
        // bracket, after an element it is "}".
        if (!out.endsWith('[')) out += ',';
        out += '{';
        Key(out, "Date");
        out += '"';
        Formats::AppendDate(out, day.Date);
        out += '"';
        Int(out, "Seconds", day.Seconds);
        Key(out, "DayCounterMax");
        // A day without a counter value gets null rather than 0, so a reader can tell a missing
        // counter from one that stands at zero.
        out += day.DayCounterMax ? QByteArray::number(*day.DayCounterMax) : QByteArray("null");
        Bool(out, "OverLimit", day.OverLimit);
        out += '}';
    }
    out += ']';
    Key(out, "Years");
    out += '[';
    for (const ShadowYear& year : receptor.Years) {
        if (!out.endsWith('[')) out += ',';
        out += '{';
        Int(out, "Year", year.Year);
        Int(out, "Seconds", year.Seconds);
        Bool(out, "OverLimit", year.OverLimit);
        out += '}';
    }
    out += ']';
}

}  // namespace

// When byDay is given, its Receptors must run parallel to result.Lists, with an entry for each
// list in the same order, because both are read with the same index. Compute gets the same result
// in the stats command for this reason.
QByteArray Shadow(const ShadowResult& result, const ShadowCompliance* byDay) {
    QByteArray out = "{";
    Text(out, "Period", result.Period);
    Key(out, "Receptors");
    out += '[';
    for (size_t i = 0; i < result.Lists.size(); ++i) {
        const ShadowList& liste = result.Lists[i];
        if (!out.endsWith('[')) out += ',';
        out += '{';
        Int(out, "IO", liste.IO);
        Int(out, "Tatsaechlich", liste.Total.Tatsaechlich);
        Int(out, "MaxMoeglich", liste.Total.MaxMoeglich);
        Key(out, "Events");
        out += '[';
        for (const TEreignis& e : liste.Events) {
            if (!out.endsWith('[')) out += ',';
            out += '{';
            Int(out, "Position", e.Position);
            Int(out, "IO", e.IO);
            Date(out, e.Datum);
            Time(out, e.Uhrzeit);
            // Written as a string, since the event supplies this counter as ready text and not as
            // a number.
            Text(out, "Jahreszaehler", e.JahreszaehlerText());
            Int(out, "Ereigniscode", e.Ereigniscode);
            Int(out, "Markierung", e.Markierung);
            out += '}';
        }
        out += ']';
        if (byDay) ByDay(out, byDay->Receptors[i]);
        out += '}';
    }
    out += ']';
    // The limits are the same for all receptors, so they stand once beside the list and let a
    // reader see what OverLimit was measured against.
    if (byDay) {
        Key(out, "Limits");
        out += '{';
        Int(out, "DaySeconds", byDay->Limits.DaySeconds);
        Int(out, "YearSeconds", byDay->Limits.YearSeconds);
        out += '}';
    }
    Int(out, "Skipped", result.Skipped);
    out += "}\n";
    return out;
}

// Takes the totals of each turbine as they stand in the result; nothing is summed here. A result
// without lists still gives a complete object with an empty "Turbines" array.
QByteArray Downtime(const DowntimeResult& result) {
    QByteArray out = "{";
    Text(out, "Period", result.Period);
    Key(out, "Turbines");
    out += '[';
    for (const DowntimeList& liste : result.Lists) {
        if (!out.endsWith('[')) out += ',';
        out += '{';
        const TStandzeitSumme& s = liste.Total;
        Int(out, "WEA", liste.WEA);
        Int(out, "Gesamt", s.Gesamt);
        Int(out, "Schattenwurf", s.Schattenwurf);
        Int(out, "Fledermausschutz", s.Fledermausschutz);
        Int(out, "Vogelschutz", s.Vogelschutz);
        Int(out, "Abschaltkalender", s.Abschaltkalender);
        Int(out, "Lastmanagement", s.Lastmanagement);
        Int(out, "Schallschutz", s.Schallschutz);
        Int(out, "Sektorabschaltung", s.Sektorabschaltung);
        Int(out, "Unsicher", s.Unsicher);
        Key(out, "Events");
        out += '[';
        for (const TStandzeitEreignis& e : liste.Events) {
            if (!out.endsWith('[')) out += ',';
            out += '{';
            Int(out, "Position", e.Position);
            Int(out, "WEA", e.WEA);
            Date(out, e.Datum);
            Time(out, e.Uhrzeit);
            Int(out, "Ereigniscode", e.Ereigniscode);
            Int(out, "Markierung", e.Markierung);
            out += '}';
        }
        // Closes the event array and the turbine object together, leaving "}" as the last byte for
        // the comma test of the next turbine.
        out += "]}";
    }
    out += ']';
    Int(out, "Skipped", result.Skipped);
    out += "}\n";
    return out;
}

}  // namespace StatisticsJson
