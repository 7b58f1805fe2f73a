/*
 * Brings up the sonar coprocessor and moves blocks to and from it, through device files or the
 * simulator. Initialization loads the program before it opens the data device, and transfers are
 * refused until that device is open. Each transmit block that holds sequences sets how many bytes
 * the following receives may ask for, so a send must come before the first useful receive. A
 * received block of more than 8 bytes also triggers a reading of the analogue inputs, which limits
 * its own rate.
 */
#include "platform/h_coproc.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/dd_devfile.h"
#include "platform/dd_path.h"
#include "platform/dd_sonar_sim.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_timer.h"
#include "runtime/u_reset.h"

// The coprocessor's own program; its content is the coprocessor's business.
const U8 au8SonarCoprocessorFwUpdateImage[COPROC_PROGRAM_SIZE] = {'T', 'X', 'D', 'S', 'P', 1, 0, 0};
U8* gpu8NonCachedDataBlock = nullptr;

namespace {

constexpr U32 kHeaderAndEcho = 38;
constexpr U32 kAdcIntervalMs = 500;
constexpr U32 kAdcTimeOut = 4000;
constexpr U32 kSequenceSize = 34;

constexpr const char* kProgramDevice = "/dev/sonar1";
constexpr const char* kDataDevice = "/dev/sonar2";
const char* const kAdcDevices[3] = {"/dev/ainput0", "/dev/ainput1", "/dev/ainput2"};
// Battery, external temperature, transducer temperature, in reading order.
const FOURCHARID kAdcKeys[3] = {FCC("AD05"), FCC("AD00"), FCC("AD02")};

// Opened under the coprocessor mutex by whichever task starts the coprocessor, used by the ping task.
std::atomic<int> s_iDigitalSonarFileHandle{0};
// Stands in for the file handle when the simulator is used; transfers test it to choose their
// route.
std::atomic<bool> s_bSimulatedOpen{false};
std::atomic<int> s_aiAdcFileHandles[3] = {{0}, {0}, {0}};
// Largest noise size announced so far; it grows but never shrinks.
U16 s_u16NoiseSampleSize = 0;
// Bytes a receive asks for; 0 until a transmit block with sequences has been sent.
U32 s_u32SampleSize = 0;
// The ping task and the analogue-input task both read the inputs; one reading at a time.
std::mutex s_AdcMutex;
U32 u32LastTime = 0;
BOOLEAN s_bAdcRead = FALSE;

// Builds the value byte by byte because the fields lie at unaligned offsets such as 23: DC 05 00
// 00 gives 1500.
U32 le32(const U8* p) {
    return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24;
}

// A short or failed write is only reported on stdout; the caller is not told and carries on.
void downloadProgram() {
    S32 written;
    if (DD_SONAR_SIM_bSelected()) {
        written = DD_SONAR_SIM_s32LoadProgram(au8SonarCoprocessorFwUpdateImage, COPROC_PROGRAM_SIZE);
    } else {
        const int fd = open(DD_PATH_sDevicePath(kProgramDevice).c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            // A PC without the device is a unit without a coprocessor, not a broken one.
            if (!DD_PATH_bOnDevice()) {
                log_me("h_coproc: no coprocessor at %s", kProgramDevice);
                return;
            }
            ERROR_error("h_coproc", __LINE__, "No DSP coprocessor device present\n");
            U_RESET_vReset(FALSE, FALSE);
        }
        written = (S32)write(fd, au8SonarCoprocessorFwUpdateImage, COPROC_PROGRAM_SIZE);
        close(fd);
    }
    if (written == (S32)COPROC_PROGRAM_SIZE)
        printf("Downloaded to coprocessor all %d bytes\n", (int)written);
    else
        printf("Downloaded to coprocessor %d of %d bytes only\n", (int)written, (int)COPROC_PROGRAM_SIZE);
    fflush(stdout);
}

void openDataDevice() {
    if (DD_SONAR_SIM_bSelected()) {
        DD_SONAR_SIM_vOpen();
        s_bSimulatedOpen = true;
        return;
    }
    const int fd = open(DD_PATH_sDevicePath(kDataDevice).c_str(), O_RDWR | O_CLOEXEC);
    // 0 means not open, here and for the analogue inputs. After a failure the next
    // H_COPROC_vInitialize downloads the program again before it retries.
    if (fd > 0) s_iDigitalSonarFileHandle = fd;
}

BOOLEAN dataDeviceOpen() {
    return s_iDigitalSonarFileHandle != 0 || s_bSimulatedOpen;
}

}  // namespace

void H_COPROC_vInitialize(void) {
    L_MUTEX_LockWait(RES_COPROC_INIT);
    if (!gpu8NonCachedDataBlock)
        gpu8NonCachedDataBlock =
            reinterpret_cast<U8*>(H_MMU_pu32AllocateNonCachedArea(COPROC_DATA_BLOCK_SIZE));
    // An open data device means the program was already loaded, so a repeated call does not
    // download it again under a running coprocessor.
    if (!dataDeviceOpen()) {
        downloadProgram();
        openDataDevice();
    }
    for (int i = 0; i < 3; i++) {
        if (s_aiAdcFileHandles[i] > 0) continue;
        const int fd = open(DD_PATH_sDevicePath(kAdcDevices[i]).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd > 0) s_aiAdcFileHandles[i] = fd;
    }
    // One missing input switches off all three, since H_COPROC_vReadAdcInputs returns at once
    // while opt_noadc is set.
    for (int i = 0; i < 3; i++) {
        if (s_aiAdcFileHandles[i] > 0) continue;
        log_me("%s(): Could not open adc input dev files, disabling adc input\n", "H_COPROC_vInitialize");
        opt_noadc = TRUE;
    }
    L_MUTEX_Unlock(RES_COPROC_INIT);
}

void H_COPROC_vLoadProgram(void) {
    downloadProgram();
}

// The sizes kept between send and receive have no lock, so both directions belong on one task.
S32 H_COPROC_s32Transfer(U8* pu8Data, U32 u32Size, COPROC_DATA_DIRECTION eDirection) {
    if (!dataDeviceOpen()) return -1;
    if (eDirection == SEND_TO_COPROC) {
        if (u32Size < COPROC_TX_BLOCK_SIZE) return -1;
        // Byte 140 counts the sequences, 34 bytes each from the start of the block. The cap of 4
        // keeps the reads below inside it, the last being at offset 130. With a count of 0 the
        // earlier sizes stay in force.
        const U32 sequences = std::min<U32>(pu8Data[140], 4);
        if (sequences != 0) {
            U32 samples = 0;
            U16 noise = s_u16NoiseSampleSize;
            for (U32 i = 0; i < sequences; i++) {
                const U8* seq = pu8Data + i * kSequenceSize;
                samples = std::max(samples, le32(seq + 23));
                noise = std::max<U16>(noise, (U16)(seq[27] | seq[28] << 8));
            }
            s_u16NoiseSampleSize = noise;
            // The longest sequence decides: 1000 and 1500 samples with a noise size of 200 give
            // 1500 + 38 + 200 = 1738 bytes.
            s_u32SampleSize = samples + kHeaderAndEcho + noise;
        }
        if (s_bSimulatedOpen)
            DD_SONAR_SIM_s32Write(pu8Data, COPROC_TX_BLOCK_SIZE);
        else if (write(s_iDigitalSonarFileHandle, pu8Data, COPROC_TX_BLOCK_SIZE) < 0)
            log_me("h_coproc: transmit block not written: %s", strerror(errno));
        return -1;
    }
    if (eDirection != RECEIVE_FROM_COPROC) return -1;
    // Never more than the caller's buffer holds, whatever the blocks announced.
    const U32 want = std::min(u32Size, s_u32SampleSize);
    const S32 got = s_bSimulatedOpen ? DD_SONAR_SIM_s32Read(pu8Data, want)
                                     : (S32)read(s_iDigitalSonarFileHandle, pu8Data, want);
    if (got > 8) H_COPROC_vReadAdcInputs();
    return got;
}

BOOLEAN H_COPROC_bCoprocessorReady(void) {
    return dataDeviceOpen();
}

void H_COPROC_vReadAdcInputs(void) {
    if (opt_noadc) return;
    // A task that finds a reading in progress leaves instead of waiting, as the other one
    // publishes the same inputs.
    std::unique_lock<std::mutex> lock(s_AdcMutex, std::try_to_lock);
    if (!lock.owns_lock()) return;
    // The timer gets a copy, so a call that comes too early leaves the time of the last reading
    // alone.
    U32 now = u32LastTime;
    if (s_bAdcRead && L_TIMER_GetElapsed(&now) < kAdcIntervalMs) return;
    for (int i = 0; i < 3; i++) {
        U32 reading = 0;
        // A failed read is published as 0, not left out.
        if (s_aiAdcFileHandles[i] > 0 && !DD_DEVFILE_bRead(s_aiAdcFileHandles[i], 2, &reading)) reading = 0;
        H_DATABASE_bUpdateEverythingU32(kAdcKeys[i], reading << 4, P_NORMAL, D_UNKNOWN, nullptr, kAdcTimeOut);
    }
    // Stamped after the three reads, so the 500 ms run from the end of a reading.
    u32LastTime = 0;
    L_TIMER_GetElapsed(&u32LastTime);
    s_bAdcRead = TRUE;
}

BOOLEAN H_COPROC_bAdcOpen(void) {
    if (opt_noadc) return FALSE;
    for (const auto& handle : s_aiAdcFileHandles)
        if (handle <= 0) return FALSE;
    return TRUE;
}

void H_COPROC_vSimulate(BOOLEAN) {}

void H_COPROC_vRefresh(void) {}
