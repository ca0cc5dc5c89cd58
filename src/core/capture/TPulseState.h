#pragma once

// Where TPulseCapture stands with its sound server. MoveContext and
// MoveStream make the moves that libpulse reports; the public calls ask for
// the rest. A stream is wanted from Open to Close.
//
//   any          --Connect: a new start dials afresh----------> Connecting
//   Connecting   --the server accepts------------------------> Ready
//   Connecting   --refused (no server) or failed-------------> Disconnected
//   Connecting   --Open: asked for once the server accepts---> Queued
//   Disconnected --Open: dials-------------------------------> Queued
//   Ready        --Open: the request goes out----------------> Requested
//   Queued       --the server accepts: the request goes out--> Requested
//   Requested    --the server confirms the stream------------> Recording
//   Ready, Queued --the request cannot be made---------------> Failed
//   Queued, Requested, Recording --hung up, refused, failed,
//                      or the stream refused or ended--------> Redialling
//   Redialling   --RedialInterval later: dials again---------> Queued
//   Ready        --hung up------------------------------------> Disconnected
//   Recording    --Close: the stream ends---------------------> Ready
//   Queued       --Close: the dial goes on--------------------> Connecting
//   Requested    --Close: dropped with its connection---------> Disconnected
//   Redialling, Failed --Close-------------------------------> Disconnected
enum class TPulseState {
    Disconnected, // no connection
    Connecting,   // dialled, not answered yet; no stream wanted
    Ready,        // connected, no stream
    Queued,       // a stream is wanted: asked for once the dial is answered
    Redialling,   // a stream is wanted, the server went away: dialled again soon
    Requested,    // the stream is asked for, not confirmed yet
    Recording,    // the server confirmed the stream: data comes
    Failed,       // the stream request could not be made; Collect raises why
};
