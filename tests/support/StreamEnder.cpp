// Ends every capture stream made on the server that PULSE_SERVER names, as
// a failing device or a policy would: each new source output is killed as
// soon as the server announces it. Prints "ready" once it listens; runs
// until it is killed. A process of its own, so that the test's own
// connection is the only libpulse in the test's process.
// With an index, ends that one source output and exits: 0 once the server
// has done so. With --announce, ends nothing and prints "new" for each new
// source output instead, as the server announces it.
#include <pulse/pulseaudio.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Announce = false;

void OnEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void*) {
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SOURCE_OUTPUT ||
        (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_NEW)
        return;
    if (Announce) {
        std::printf("new %u\n", index);
        std::fflush(stdout);
        return;
    }
    if (pa_operation* kill = pa_context_kill_source_output(context, index, nullptr, nullptr))
        pa_operation_unref(kill);
}

void OnSubscribed(pa_context*, int success, void* loop) {
    if (!success)
        return pa_mainloop_quit(static_cast<pa_mainloop*>(loop), 1);
    std::puts("ready");
    std::fflush(stdout);
}

long Once = -1; // the source output to end, or none

void OnKilled(pa_context*, int success, void* loop) {
    pa_mainloop_quit(static_cast<pa_mainloop*>(loop), success ? 0 : 1);
}

void OnState(pa_context* context, void* loop) {
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        if (Once >= 0) {
            if (pa_operation* kill = pa_context_kill_source_output(
                    context, static_cast<std::uint32_t>(Once), OnKilled, loop))
                pa_operation_unref(kill);
            else
                pa_mainloop_quit(static_cast<pa_mainloop*>(loop), 1);
            break;
        }
        pa_context_set_subscribe_callback(context, OnEvent, nullptr);
        if (pa_operation* subscribe = pa_context_subscribe(
                context, PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT, OnSubscribed, loop))
            pa_operation_unref(subscribe);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        std::fprintf(stderr, "stream ender: %s\n", pa_strerror(pa_context_errno(context)));
        pa_mainloop_quit(static_cast<pa_mainloop*>(loop), 1);
        break;
    default:
        break;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--announce") == 0)
        Announce = true;
    else if (argc > 1)
        Once = std::strtol(argv[1], nullptr, 10);
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "tapbars stream ender");
    pa_context_set_state_callback(context, OnState, loop);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return 1;
    int result = 1;
    pa_mainloop_run(loop, &result);
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return result;
}
