#pragma once
// The NMEA task's parsers driven directly on the test thread, with the port records of the task.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/nmea_frames.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/h_database.h"
#include "runtime/l_queue.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_internal.h"
#include "sensors/t_nmea_setup.h"

namespace tessix_test {

class NmeaParse : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::make_unique<TempDir>();
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        setenv("TESSIX_CWD", m_root->path().c_str(), 1);
        vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        H_DATABASE_bUpdateValueU32(FCC("SDTM"), 0, P_NORMAL);
        m_int = T_NMEA_pInitPortInfo(ID_INTERNAL_GPS);
        m_ext = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
        L_QUEUE_Purge(Q_TRANSMIT_UART1);
        L_QUEUE_Purge(Q_TRANSMIT_UART2);
        L_QUEUE_Purge(Q_RECEIVE_UART1);
        L_QUEUE_Purge(Q_RECEIVE_UART2);
    }

    // A sentence as the receive machine hands it over: without its start character.
    static void parse(NMEA_PORT_INFO* port, const std::string& text) {
        std::vector<char> buf(text.begin(), text.end());
        buf.push_back(0);
        T_NMEA_vParseSentence(buf.data(), port);
    }

    // Bytes through the port's receive queue and the receive machine, call after call, until
    // the queue is empty; returns the number of calls.
    static int feed(NMEA_PORT_INFO* port, const std::string& bytes) {
        const QUEUE q = port->pSerialInfo->RxDataQueue;
        int calls = 0;
        size_t i = 0;
        while (i < bytes.size() || nmea::bReceivePending(port)) {
            while (i < bytes.size()) {
                const U16 element = (U8)bytes[i];
                if (L_QUEUE_Put(q, &element) != 0) break;
                i++;
            }
            T_NMEA_vHandleReceive(FALSE, port);
            calls++;
        }
        return calls;
    }

    static std::string sent(QUEUE q) {
        std::string out;
        U8 byte;
        while (L_QUEUE_Get(q, &byte) == 0) out += (char)byte;
        return out;
    }

    static bool has(const char (&k)[5]) {
        DB_DATA_TYPE v;
        BOOLEAN valid = FALSE;
        return H_DATABASE_bFetch(FCC(k), &v, &valid) && valid;
    }
    static U32 u32(const char (&k)[5]) {
        U32 v = 0xDEADBEEF;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
    static S32 s32(const char (&k)[5]) {
        S32 v = -12345678;
        H_DATABASE_bFetchS32(FCC(k), &v);
        return v;
    }
    static float flt(const char (&k)[5]) {
        float v = -9999;
        H_DATABASE_bFetchFloat(FCC(k), &v);
        return v;
    }

    std::unique_ptr<TempDir> m_root;
    NMEA_PORT_INFO* m_int = nullptr;
    NMEA_PORT_INFO* m_ext = nullptr;
};

// The task's routines run on a spare task, since a full transmit queue waits for room, while the
// test thread drains both transmit queues; the record of what went out is read afterwards.
class NmeaDirect : public NmeaParse {
protected:
    void SetUp() override {
        NmeaParse::SetUp();
        T_NMEA_vResetSetupForTest();
        T_NMEA_vResetTimerForTest();
        s_u32SystemState = 3;  // normal run
    }
    void TearDown() override {
        s_U32UbloxGPSFreq = UBLOX_INTERNAL_GPS_5HZ;
        s_s8AcquisitionPeriod = 0;
        for (PORT_SCAN_STATUS& st : s_aPortStatusArray) st = PORT_SCAN_STATUS{FALSE, FALSE};
    }
    void run(const std::function<void()>& fn) {
        tessix_test::TaskRunner task(tessix_test::kTestTasks[0], fn);
        for (bool done = false; !done;) {
            done = task.WaitFor(1);
            U8 byte;
            while (L_QUEUE_Get(Q_TRANSMIT_UART1, &byte) == 0) m_tx[1] += (char)byte;
            while (L_QUEUE_Get(Q_TRANSMIT_UART2, &byte) == 0) m_tx[2] += (char)byte;
        }
    }
    // What went out on the UART since the last call.
    std::string took(int uart) {
        std::string s;
        s.swap(m_tx[uart]);
        return s;
    }
    std::string m_tx[3];
};

}  // namespace tessix_test
