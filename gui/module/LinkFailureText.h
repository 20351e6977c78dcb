#pragma once
// The reason of a failed TCP link in the user's language, from the readout window's texts
// ("strGrund_..." with %1 address, %2 port, %3 time-out in seconds); empty when none is known.
#include <QString>

#include "core/module/LinkFailure.h"

struct AppSettings;
class TranslationTable;

QString LinkFailureText(const TranslationTable& texts, LinkFailure failure,
                        const AppSettings& settings);
