/*
 * Answers two questions about a log field: its name, from a table indexed by the enum's number,
 * and the kind of value it holds, from a switch. Both must keep in step with the enum; a new field
 * needs a name at the matching place, and a case of its own unless it is an integer.
 */
#include "core/log/LogField.h"

// The strings are static, so the pointer stays valid and the caller must not free it.
const char* LogFieldName(LogField field) {
    static const char* const names[LogFieldCount] = {"Position",
                                                     "Datum",
                                                     "Uhrzeit",
                                                     "IO",
                                                     "WEA",
                                                     "Tageszaehler",
                                                     "Jahreszaehler",
                                                     "Niederschlag",
                                                     "Windgeschwindigkeit",
                                                     "Rotordrehzahl",
                                                     "Gondelposition",
                                                     "Leistung",
                                                     "StatusWEA",
                                                     "Ereignis",
                                                     "HiddenEreignis",
                                                     "HiddenTageszaehler",
                                                     "HiddenJahreszaehler",
                                                     "Temperatur",
                                                     "Luftfeuchte"};
    // The enum starts at 1 and the table at 0: Datum is 2 and reads names[1]. There is no range
    // check, so the value must be one of the enum's.
    return names[int(field) - 1];
}

LogFieldKind LogFieldKindOf(LogField field) {
    switch (field) {
        case LogField::Datum:
            return LogFieldKind::Date;
        case LogField::Uhrzeit:
            return LogFieldKind::Time;
        // The visible counters are text such as "01:02:05"; their hidden counterparts hold the
        // seconds and are integers.
        case LogField::Tageszaehler:
        case LogField::Jahreszaehler:
        case LogField::StatusWEA:
        case LogField::Ereignis:
            return LogFieldKind::Text;
        case LogField::Niederschlag:
        case LogField::Windgeschwindigkeit:
        case LogField::Rotordrehzahl:
        case LogField::Gondelposition:
        case LogField::Leistung:
        case LogField::Temperatur:
        case LogField::Luftfeuchte:
            return LogFieldKind::Number;
        // Covers Position, IO, WEA and the three Hidden fields. A field without a case lands here
        // too, with no warning.
        default:
            return LogFieldKind::Integer;
    }
}
