// The capture input on real ALSA, with a file PCM whose bytes are known.
#include "AlsaTestConfig.h"
#include "CaptureCalls.h"
#include "ProcessProbe.h"
#include "capture/EAuException.h"
#include "capture/TDXAudioIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr std::uint32_t BlockBytes = 2 * 4096;

// Every byte differs from its neighbours, so an offset error shows.
std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

class CaptureFile : public ::testing::Test {
protected:
    void Configure(std::size_t fileBytes = 4 * BlockBytes) {
        m_bytes = Pattern(fileBytes);
        m_config.UseFileCapture(m_bytes);
        m_input = std::make_unique<TDXAudioIn>();
        m_input->InSampleRate = 8000;
        m_input->InBitsPerSample = 16;
        m_input->InChannels = 1;
        m_input->FramesInBuffer = BlockBytes / 2;
        m_input->PollingInterval = 20;
    }

    AlsaTestConfig m_config;
    std::vector<std::uint8_t> m_bytes;
    std::unique_ptr<TDXAudioIn> m_input;
};

using CaptureCalls::MessageOf;

} // namespace

TEST_F(CaptureFile, ListsDefaultFirst) {
    Configure();
    ASSERT_FALSE(m_input->Devices().empty());
    EXPECT_EQ(m_input->Devices().front(), "default");
}

TEST_F(CaptureFile, FirstReadWaitsThenDeliversExactBytes) {
    Configure();
    m_input->BeginReading();
    std::uint8_t* buffer = nullptr;
    std::uint32_t bytes = BlockBytes;
    const auto start = std::chrono::steady_clock::now();
    m_input->ReadChunk(buffer, bytes);
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(m_input->PollingInterval));
    // The null slave has the whole ring ready, so the block fills completely.
    ASSERT_EQ(bytes, BlockBytes);
    EXPECT_EQ(0, std::memcmp(buffer, m_bytes.data(), bytes));
    m_input->EndReading();
}

TEST_F(CaptureFile, ReadsHandOutTheBlockInPiecesThenCollectAgain) {
    Configure();
    m_input->BeginReading();
    std::uint8_t* buffer = nullptr;
    std::uint32_t bytes = 1000;
    m_input->ReadChunk(buffer, bytes);
    ASSERT_EQ(bytes, 1000u);
    EXPECT_EQ(0, std::memcmp(buffer, m_bytes.data(), bytes));

    // The rest of the block, no more, however much is wanted.
    bytes = 0xFFFFFFFFu;
    m_input->ReadChunk(buffer, bytes);
    ASSERT_EQ(bytes, BlockBytes - 1000);
    EXPECT_EQ(0, std::memcmp(buffer, m_bytes.data() + 1000, bytes));

    // Used up: the next read collects what came after.
    bytes = BlockBytes;
    m_input->ReadChunk(buffer, bytes);
    ASSERT_GT(bytes, 0u);
    EXPECT_EQ(0, std::memcmp(buffer, m_bytes.data() + BlockBytes, bytes));
}

TEST_F(CaptureFile, ReopeningStartsTheCaptureAfresh) {
    Configure();
    for (int pass = 0; pass < 3; ++pass) {
        m_input->EndReading();
        m_input->BeginReading();
        std::uint8_t* buffer = nullptr;
        std::uint32_t bytes = BlockBytes;
        m_input->ReadChunk(buffer, bytes);
        ASSERT_EQ(bytes, BlockBytes);
        EXPECT_EQ(0, std::memcmp(buffer, m_bytes.data(), bytes)) << "pass " << pass;
    }
}

TEST_F(CaptureFile, BlockStaysReadableWhenStopClosesTheInputMidPass) {
    // Stop's EndReading may land between the worker's ReadChunk and its use
    // of the bytes; the pass still shows what it read.
    Configure();
    m_input->BeginReading();
    std::uint8_t* buffer = nullptr;
    std::uint32_t bytes = BlockBytes;
    m_input->ReadChunk(buffer, bytes);
    ASSERT_EQ(bytes, BlockBytes);
    m_input->EndReading();
    m_input->EndReading();
    EXPECT_EQ(0, std::memcmp(buffer, m_bytes.data(), bytes));
}

// "stop" sets the reader's flag, then closes the input while the reader is
// in a read; the reader's next pass, which comes as that read ends, must not
// open the input again behind the stop. The input stays usable afterwards.
TEST_F(CaptureFile, StopDuringAReadLeavesTheInputClosedForTheReadersNextPass) {
    Configure();
    // A read long enough that the stop below lands in it on a busy machine.
    m_input->PollingInterval = 2000;
    std::atomic<bool> stopped{false};
    std::atomic<bool> opened{false};
    const TAuInput::TStopped isStopped = [&stopped] { return stopped.load(); };
    bool reopened = true;
    std::string readFailed;
    std::thread reader([&] {
        std::uint8_t* buffer = nullptr;
        std::uint32_t bytes = BlockBytes;
        m_input->BeginReading(isStopped);
        opened = true;
        try {
            m_input->ReadChunk(buffer, bytes); // holds the input for 2 s
        } catch (const EAuException& e) {
            readFailed = e.what(); // the stop came first
        }
        reopened = m_input->BeginReading(isStopped);
    });
    while (!opened)
        std::this_thread::yield();
    // Into the read; no event tells its start, and 1.5 s of it remain.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    stopped = true;
    m_input->EndReading(); // waits for the read, then goes first
    reader.join();
    EXPECT_EQ(readFailed, "") << "the stop came before the read, not during it";
    EXPECT_FALSE(reopened) << "the reader's next pass opened the input after the stop";
    EXPECT_TRUE(ProcessProbe::InputClosed(*m_input));

    std::uint8_t* buffer = nullptr;
    std::uint32_t bytes = BlockBytes;
    EXPECT_TRUE(m_input->BeginReading(TAuInput::TStopped{}));
    m_input->ReadChunk(buffer, bytes);
    ASSERT_EQ(bytes, BlockBytes);
    EXPECT_EQ(0, std::memcmp(buffer, m_bytes.data(), bytes));
}

TEST_F(CaptureFile, Errors) {
    Configure();
    std::uint8_t* buffer = nullptr;
    std::uint32_t bytes = BlockBytes;

    EXPECT_NE(MessageOf([&] { m_input->ReadChunk(buffer, bytes); }).find("NotReading"),
              std::string::npos);

    m_input->BeginReading();
    EXPECT_NE(MessageOf([&] { m_input->BeginReading(); }).find("Busy"), std::string::npos);
    m_input->EndReading();
    m_input->EndReading(); // harmless when closed

    m_input->DeviceNumber = static_cast<int>(m_input->Devices().size());
    EXPECT_NE(MessageOf([&] { m_input->BeginReading(); }).find("NoSuchDevice"), std::string::npos);
    // A failed BeginReading leaves the input busy until the next EndReading.
    EXPECT_NE(MessageOf([&] { m_input->BeginReading(); }).find("Busy"), std::string::npos);
    m_input->EndReading();
    m_input->DeviceNumber = 0;
    m_input->BeginReading();
    m_input->ReadChunk(buffer, bytes);
    EXPECT_EQ(bytes, BlockBytes);
}

TEST(CaptureNoDevice, BeginReadingFailsAndTheInputRecovers) {
    AlsaTestConfig config;
    config.UseNoDevice();
    TDXAudioIn input;
    EXPECT_TRUE(input.Devices().empty());
    EXPECT_NE(MessageOf([&] { input.BeginReading(); }).find("NoDevices"), std::string::npos);
    input.EndReading();
    std::uint8_t* buffer = nullptr;
    std::uint32_t bytes = 10;
    EXPECT_NE(MessageOf([&] { input.ReadChunk(buffer, bytes); }).find("NotReading"),
              std::string::npos);
}

TEST(CaptureMissingCard, MessageNamesTheDeviceAndAlsasReason) {
    AlsaTestConfig config;
    config.UseMissingCard();
    TDXAudioIn input;
    const std::string message = MessageOf([&] { input.BeginReading(); });
    EXPECT_NE(message.find("\"default\""), std::string::npos) << message;
    EXPECT_NE(message.find("DeviceOpen"), std::string::npos) << message;
    input.EndReading();
}
