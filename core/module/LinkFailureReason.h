#pragma once
// The reason of a failed TCP link in the user's language, from the readout window's texts
// ("strGrund_..." with %1 address, %2 port, %3 time-out in seconds); empty when none is known.
// The readout window, the "Alle auslesen" window and the command line say it alike.
#include <QString>

#include "core/module/LinkFailure.h"

class TranslationTable;

QString LinkFailureReason(const TranslationTable& texts, LinkFailure failure, const QString& ip,
                          const QString& port, int timeoutSeconds);

// True for the failures that end before a connection was made: nothing listens, no route, no
// usable address.
bool NeverConnected(LinkFailure failure);
