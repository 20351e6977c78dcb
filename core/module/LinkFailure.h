#pragma once
// Why a TCP link to the module could not be set up or was lost, for the detail of the message
// the user sees. The order is that of the reason texts (LinkFailureText).
enum class LinkFailure {
    None,
    NoAddress,       // no IP address set
    BadAddress,      // the address is not an IPv4 address
    BadPort,         // no port set, or not a number 1..65535
    Refused,         // nothing accepts connections at that address and port
    Unreachable,     // no route to the host or its network
    ConnectTimeout,  // no connection within the time-out
    NoAnswer,        // connected, but the module did not answer within the time-outs
    BadReplies,      // the module answered, but five replies in a row could not be used
    Closed,          // the module closed the connection
};
