// Pass period of the program's own worker loop: the TMyThread worker over the
// real window's capture input and bars, on Qt's offscreen platform, with the
// three capture calls timed. ALSA's "default" is whatever the environment
// makes it: the sound server, or a file PCM chosen with ALSA_CONFIG_PATH.
//
// Usage: bench_pass_period [PASSES]   (100 by default, after 2 warm-up passes)
// Prints one line of name=value fields, times in milliseconds; periods_ms
// lists every pass.
#include "Stats.h"
#include "TApplication.h"
#include "Unit1.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr int WarmUpPasses = 2; // the first open reads the ALSA configuration

// Forwards to the real input and timestamps every call. A pass runs from one
// EndReading (the first call of every pass) to the next.
class TimedInput : public TAuInput {
public:
    TimedInput(TAuInput& inner, int passes)
        : m_inner(inner)
        , m_total(WarmUpPasses + passes) {}

    std::atomic<TThread*> worker{nullptr}; // stopped after the last pass

    void EndReading() noexcept override {
        const double t0 = bench::NowMs();
        if (m_lastStart >= 0 && m_begun > WarmUpPasses) {
            periods.push_back(t0 - m_lastStart);
            rest.push_back(t0 - m_readEnd);
        }
        m_lastStart = t0;
        m_inner.EndReading();
        if (m_begun >= WarmUpPasses)
            end.push_back(bench::NowMs() - t0);
    }

    bool BeginReading(const TStopped& stopped) override {
        const double t0 = bench::NowMs();
        if (!m_inner.BeginReading(stopped))
            return false;
        if (++m_begun > WarmUpPasses)
            begin.push_back(bench::NowMs() - t0);
        // The worker reads its stop flag only between passes: this pass ends.
        if (m_begun == m_total) {
            while (!worker)
                std::this_thread::yield();
            worker.load()->Terminate();
        }
        return true;
    }

    void ReadChunk(std::uint8_t*& Buffer, std::uint32_t& Bytes) override {
        const double t0 = bench::NowMs();
        m_inner.ReadChunk(Buffer, Bytes);
        m_readEnd = bench::NowMs();
        if (m_begun > WarmUpPasses) {
            read.push_back(m_readEnd - t0);
            bytes.push_back(Bytes);
        }
    }

    std::vector<double> periods, end, begin, read, rest, bytes;

private:
    TAuInput& m_inner;
    const int m_total;
    int m_begun = 0;
    double m_lastStart = -1;
    double m_readEnd = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    const int passes = argc > 1 ? std::atoi(argv[1]) : 100;
    if (passes < 1) {
        std::fprintf(stderr, "usage: bench_pass_period [PASSES]\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm(Form1);
    Form1->show();

    // The program's own worker over the timed input; the window thread keeps
    // painting the bars it sets, as it would.
    TimedInput t(*Form1->DXAudioIn1, passes);
    auto worker = TThread::Create<TMyThread>(
        t, Form1->DXAudioIn1->BlockBytes(),
        [](std::size_t bar, double position) { Form1->Bars[bar]->SetPosition(position); },
        [](const TThread::TEnd&) {
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        });
    t.worker = worker.get();
    QApplication::exec();
    worker->WaitFor();
    if (std::exception_ptr error = worker->FatalException()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_pass_period: %s\n", e.what());
        }
    }

    if (static_cast<int>(t.periods.size()) != passes)
        return 1;
    // Entry k of each list belongs to the same pass; show where slow ones went.
    const double median = bench::Median(t.periods);
    for (std::size_t k = 0; k < t.periods.size(); ++k) {
        if (t.periods[k] > median + 10)
            std::fprintf(stderr,
                         "bench_pass_period: slow pass %zu: %.1f ms = close %.1f + open %.1f + "
                         "read %.1f + taps %.1f\n",
                         k, t.periods[k], t.end[k], t.begin[k], t.read[k], t.rest[k]);
    }
    std::string line = bench::PeriodFields(t.periods);
    line += bench::Field("end_ms", bench::Median(t.end));
    line += bench::Field("begin_ms", bench::Median(t.begin));
    line += bench::Field("read_ms", bench::Median(t.read));
    line += bench::Field("rest_ms", bench::Median(t.rest));
    line += bench::Field("bytes", bench::Median(t.bytes));
    line += bench::List("periods_ms", t.periods);
    std::puts(line.c_str());
    return 0;
}
