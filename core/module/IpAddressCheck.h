#pragma once
// The check of an IPv4 address typed by the user: four decimal parts 0..255, written back with
// every part padded to three digits ("10.0.0.1" -> "010.000.000.001"); parts after the fourth
// are dropped.
#include <QString>

struct IpAddressCheck {
    enum class Status {
        Valid,       // Padded holds the address to write back
        NotANumber,  // a part (or a missing part) is not a whole number
        OutOfRange,  // every part tested so far is a whole number, one is outside 0..255
    };
    Status status = Status::NotANumber;
    QString Padded;

    // The parts are tested in order; the first failing part decides the status.
    static IpAddressCheck Of(const QString& text);
};
