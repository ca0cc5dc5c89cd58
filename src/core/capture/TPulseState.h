#pragma once

// Where TPulseCapture stands with its sound server. Only the moves change
// the state: MoveContext and MoveStream take what libpulse reports,
// MoveRedial the redial timer, and Start (Connect), Want (Open) and Unwant
// (Close) the caller's asks. A stream is wanted from Open to Close.
//
//   any          --Start: dials afresh---------------------------> Connecting
//   Connecting   --the server accepts----------------------------> Ready
//   Connecting   --no server, hung up----------------------------> Disconnected
//   Connecting, Queued --the server answers the dial, says no----> Refused
//   Disconnected --Want: dials-----------------------------------> Queued
//   Connecting   --Want: asked for once the server accepts-------> Queued
//   Ready        --Want: the request goes out--------------------> Requested
//   Queued       --the server accepts: the request goes out------> Requested
//   Ready, Queued --the request cannot be made-------------------> Failed
//   Requested    --the server confirms the stream----------------> Recording
//   Queued, Requested, Recording --no server, hung up, the stream
//                refused or ended: the redial timer set----------> Redialling
//   Redialling   --the timer: dials again------------------------> Queued
//   Ready        --hung up---------------------------------------> Disconnected
//   Recording    --Unwant: the stream ends-----------------------> Ready
//   Queued       --Unwant: the dial goes on----------------------> Connecting
//   Requested, Redialling, Failed --Unwant: the connection goes--> Disconnected
//   Refused      --Want, Unwant: stays until the next Start
enum class TPulseState {
    Disconnected, // no connection
    Connecting,   // dialled, not answered yet; no stream wanted
    Ready,        // connected, no stream
    Queued,       // a stream is wanted: asked for once the dial is answered
    Redialling,   // a stream is wanted, the connection failed: the timer dials again
    Requested,    // the stream is asked for, not confirmed yet
    Recording,    // the server confirmed the stream: data comes
    Failed,       // the stream request could not be made; Collect raises why
    Refused,      // the server answered the dial and said no; Collect raises why
};

// The last failure since the budget started over: at the start, and at a
// complete pass (a stream that stayed confirmed through a whole pass and
// brought at least a byte). When the budget runs out, the box names it; one flag,
// "a dial was answered after a request went unanswered", tells slow from hung.
//
//   None        nothing failed, nothing answered-----------------> NoAnswer
//   Gone        hung up, or no server on a redial----------------> ServerGone
//   Ended       the server refused or ended the stream-----------> StreamEnded
//   Unanswered  a stream request dropped unconfirmed-------------> NoAnswer
//               ... and a dial answered since--------------------> ServerSlow
//   Silent      a stream confirmed through a pass brought nothing> NoSound
enum class TPulseFailure { None, Gone, Ended, Unanswered, Silent };
