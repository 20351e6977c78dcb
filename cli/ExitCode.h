#pragma once
// Exit codes of orvane4-cli; scripts rely on them.
enum ExitCode : int {
    ExitSuccess = 0,
    ExitUsage = 1,
    ExitCannotOpen = 2,
    ExitChecksum = 3,
    ExitNotALogFile = 4,
    ExitConnectionLost = 5,
    ExitUnknownProtocol = 6,
    ExitMergeRefused = 7,
    ExitNoResult = 8,
    ExitSignatureInvalid = 9,
    ExitRowLimit = 10,  // a readout passed its row limit; the rows read are written
    ExitCancelled = 130,
};
