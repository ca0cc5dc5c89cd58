#pragma once

// Where TPulseCapture stands with its sound server. TPulseCapture::Advance
// moves it on from what libpulse reports; the public calls move it as below.
//
//   Disconnected --Connect dials--> Connecting --the server accepts--> Ready
//   Disconnected <--refused, and no server was up since the start-- Connecting
//   Connecting <--refused, by a server up since the start: redialled-- Connecting
//   Ready, Connecting --Open--> Requested (the stream goes out once Ready)
//   Requested --the server confirms the stream--> Recording
//   any --the server hangs up, refuses the stream or the connection--> Failed
//   Recording --Close ends the stream--> Ready
//   Requested --Close: nothing sent yet--> Connecting
//   Requested --Close: unconfirmed, abandoned with its connection--> Disconnected
//   Failed --Close--> Disconnected
enum class TPulseState {
    Disconnected, // no connection
    Connecting,   // dialled and not answered yet, or redialling a restarting server
    Ready,        // connected, no stream
    Requested,    // a stream is asked for and not confirmed yet
    Recording,    // the server confirmed the stream: data comes
    Failed,       // the connection or the stream failed; why is kept for Collect
};
