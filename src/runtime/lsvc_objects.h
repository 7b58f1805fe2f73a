/*
 * Generates the runtime's object ids from X-macro lists, where a list calls the macro passed to it
 * once per object. The enumerations here expand each list into id constants, and lsvc_objects.cpp
 * expands the same lists into name tables and the queue shapes. The counts are written by hand and
 * size those arrays, so a list and its count have to change together. Listed ids start at 1, which
 * leaves 0 free to mean no object. The parameter structs give the shape of tasks, queues and maps,
 * and the spare task records continue the task ids after the main thread's.
 */
#pragma once
// The runtime's fixed object set: ids, names and shapes of tasks, mailboxes, semaphores,
// mutexes, queues, timers and memory maps. Each list below is the single source of the
// ids (as enumerations) and of the name tables used by the log and the state dump.

#include "runtime/types.h"

// The ids run from 1 to 73 without a gap, and 74 is taken by MAINTHREAD, which the enumeration
// adds itself. A row X(74, ...) would still compile as an enumerator, since two enumerators may
// share a value, but makeTasks writes MAINTHREAD last and would replace the new task's name.
// Adding a task therefore means raising both LSVC_NTASKS and MAINTHREAD by one, and TaskParams
// grows by a record with them. LSVC_FIRST_SPARE_TASK is computed from MAINTHREAD and follows
// without an edit.
#define LSVC_TASKS(X)           \
    X(1, KDEBUGTASK)            \
    X(2, UARTTASK)              \
    X(3, DUMMYTASK)             \
    X(4, DISPTASK)              \
    X(5, VIEWTASK)              \
    X(6, VIEWKEYTASK)           \
    X(7, ADCTASK)               \
    X(8, KBDTASK)               \
    X(9, SPEEDTASK)             \
    X(10, INFOTASK)             \
    X(11, PROCESSTASK)          \
    X(12, PINGTASK)             \
    X(13, CHARTTASK)            \
    X(14, NVRTASK)              \
    X(15, MENUTASK)             \
    X(16, NAVTASK)              \
    X(17, BTNCTASK)             \
    X(18, STARTTASK)            \
    X(19, TONETASK)             \
    X(20, NMEATASK)             \
    X(21, ALARMTASK)            \
    X(22, PCCTASK)              \
    X(23, BARTASK)              \
    X(24, ACCTASK)              \
    X(25, WTEMPTASK)            \
    X(26, BATTTASK)             \
    X(27, INLINETESTTASK)       \
    X(28, ACCCOMM)              \
    X(29, MMCTASK)              \
    X(30, HISTORYTASK)          \
    X(31, BUTTONTASK)           \
    X(32, CHARTINFOTASK)        \
    X(33, HISTORY3DTASK)        \
    X(34, PROCESS3DTASK)        \
    X(35, DEVELOPMENTTASK)      \
    X(36, RENDER3DTASK)         \
    X(37, BATHYMETRYTASK)       \
    X(38, CHART3DTASK)          \
    X(39, HTMLTASK)             \
    X(40, ETHERNETTASK)         \
    X(41, SOUNDTASK)            \
    X(42, SLPDTASK)             \
    X(43, SLPTESTTASK)          \
    X(44, SOCKETTASK)           \
    X(45, XIDTASK)              \
    X(46, GMSGTASK)             \
    X(47, GMSGSOCKETTASK)       \
    X(48, GMSGTESTTASK)         \
    X(49, SLPCLIENTTASK)        \
    X(50, SUDPIN)               \
    X(51, SUDPOUT)              \
    X(52, RADARTASK)            \
    X(53, RADARDATATASK)        \
    X(54, RADARSERVERTASK)      \
    X(55, PINGRECORDREADTASK)   \
    X(56, RADARCLIENTTASK)      \
    X(57, ETHBCASTTASK)         \
    X(58, ETHUPDATERTASK)       \
    X(59, MSSCONTROLTASK)       \
    X(60, MSSBCASTTASK)         \
    X(61, NETPINGRECEIVETASK)   \
    X(62, TORVANETASK)          \
    X(63, BTREMOTETASK)         \
    X(64, MESSAGEBOXTASK)       \
    X(65, QUARVISLIVETASK)      \
    X(66, LURECASTTASK)         \
    X(67, TORVANEREMOTETASK)    \
    X(68, TRESSETTASK)          \
    X(69, CHIRPRADARSERVERTASK) \
    X(70, FCIDSERVERTASK)       \
    X(71, VANTLENETWORKTASK)    \
    X(72, PLENDORNETWORKTASK)   \
    X(73, NMEA2KSTACKTASK)

// Each id from 1 to 83 is used once, and the last equals LSVC_NMBOXES. A new mailbox takes the
// next number and raises that count: with X(84, ...) alone, makeMailboxes would write index 84 of
// a table that ends at 83, and because the table is a compile-time constant the build stops there.
// Mailbox ids and task ids are numbered apart and do not run in step: PINGTASK is task 12 while
// M_PING is mailbox 8, so neither can stand in for the other.
#define LSVC_MAILBOXES(X)            \
    X(1, M_KDEBUG)                   \
    X(2, M_COM1A)                    \
    X(3, M_DUMMY)                    \
    X(4, M_DISPLAY)                  \
    X(5, M_VIEW)                     \
    X(6, M_VIEWKEY)                  \
    X(7, M_ADC)                      \
    X(8, M_PING)                     \
    X(9, M_PROCESS)                  \
    X(10, M_KEYB)                    \
    X(11, M_SPEED)                   \
    X(12, M_INFO)                    \
    X(13, M_CHART)                   \
    X(14, M_NVRAM)                   \
    X(15, M_MENU)                    \
    X(16, M_NAV)                     \
    X(17, M_STARTUP)                 \
    X(18, M_TONE)                    \
    X(19, M_NMEA)                    \
    X(20, M_ALARM)                   \
    X(21, M_PCCOM)                   \
    X(22, M_BAROMETER)               \
    X(23, M_ACCESSORY)               \
    X(24, M_WTEMP)                   \
    X(25, M_BATTERY)                 \
    X(26, M_INLINETEST)              \
    X(27, M_ACC_COMM)                \
    X(28, M_ACC_REPLY)               \
    X(29, M_MMC)                     \
    X(30, M_QUODDLE)                 \
    X(31, M_HISTORY)                 \
    X(32, M_BUTTON)                  \
    X(33, M_CHART_INFO)              \
    X(34, M_3D_HISTORY)              \
    X(35, M_3D_PROCESS)              \
    X(36, M_3D_RENDER)               \
    X(37, M_DEVELOPMENT)             \
    X(38, M_DOWNRIGGER)              \
    X(39, M_BATHYMETRY)              \
    X(40, M_CHART3D)                 \
    X(41, M_HTML)                    \
    X(42, M_GATEWAY)                 \
    X(43, M_GWNAVDATA)               \
    X(44, M_GATEWAY_NAV)             \
    X(45, M_ETHERNET)                \
    X(46, M_SOUND)                   \
    X(47, M_SATWEATHER)              \
    X(48, M_SATWEATHER_DATA)         \
    X(49, M_SLPD)                    \
    X(50, M_SLPTEST)                 \
    X(51, M_SOCKET)                  \
    X(52, M_XID)                     \
    X(53, M_GMSG)                    \
    X(54, M_GMSG_TEST)               \
    X(55, M_SLPCLIENT)               \
    X(56, M_SLPCLIENT2)              \
    X(57, M_SUDPIN)                  \
    X(58, M_SUDPOUT)                 \
    X(59, M_RADAR)                   \
    X(60, M_RADAR_DATA)              \
    X(61, M_RADAR_SERVER)            \
    X(62, M_SYSTIME_EDIT)            \
    X(63, M_RADAR_SERVER_TCP)        \
    X(64, M_RADAR_CLIENT)            \
    X(65, M_ETHBCAST)                \
    X(66, M_ETHUPDATE)               \
    X(67, M_MSS_CONTROL)             \
    X(68, M_MSSUPDATER)              \
    X(69, M_NETPING)                 \
    X(70, M_TORVANE)                 \
    X(71, M_BT_REMOTE)               \
    X(72, M_MESSAGEBOX)              \
    X(73, M_QUARVIS_LIVE)            \
    X(74, M_LURE_CAST)               \
    X(75, M_TORVANE_REMOTE)          \
    X(76, M_CHART_SELECT)            \
    X(77, M_BTNC)                    \
    X(78, M_CHIRP_RADAR_SERVER)      \
    X(79, M_DATA_CHIRP_RADAR_SERVER) \
    X(80, M_FCIDSERVER)              \
    X(81, M_VANTLE_NETWORKING)       \
    X(82, M_PLENDOR_NETWORKING)      \
    X(83, M_NMEA2K_STACK)

// Ids 1 to 119, the last equal to LSVC_NRES, whose name comes from the RES_ prefix of these rows.
// Two rows with the same id would not be caught by the compiler: both enumerators would select the
// same mutex, so two unrelated users would share one lock, and get_mutex_name would give the name
// of the later row for both. A new row therefore has to take a number that no other row holds.
#define LSVC_MUTEXES(X)                 \
    X(1, RES_DATABASE)                  \
    X(2, RES_ADC)                       \
    X(3, RES_BDMA1)                     \
    X(4, RES_HISTORY)                   \
    X(5, RES_RTS)                       \
    X(6, RES_PESCAL)                    \
    X(7, RES_XMODEM)                    \
    X(8, RES_MENU)                      \
    X(9, RES_NAV_DATA)                  \
    X(10, RES_NAV_EDIT)                 \
    X(11, RES_NAV_CONF)                 \
    X(12, RES_NAV_INFO)                 \
    X(13, RES_ALARMLIST)                \
    X(14, RES_BAROMETER)                \
    X(15, RES_FS_FOP)                   \
    X(16, RES_VIEW_LIST)                \
    X(17, RES_CHART_MMC)                \
    X(18, RES_MMC_HDWR)                 \
    X(19, RES_NAND_HDWR)                \
    X(20, RES_CHART_CACHE)              \
    X(21, RES_CHART_IMAGES)             \
    X(22, RES_QUODDLE)                  \
    X(23, RES_ACC_200)                  \
    X(24, RES_ACC_83)                   \
    X(25, RES_ACC_455_L)                \
    X(26, RES_ACC_455_R)                \
    X(27, RES_TSU)                      \
    X(28, RES_S_INFO)                   \
    X(29, RES_PINGLIST)                 \
    X(30, RES_3D_HISTORY)               \
    X(31, RES_3D_RENDER)                \
    X(32, RES_MMU_ALLOC)                \
    X(33, RES_DMA0)                     \
    X(34, RES_DMA1)                     \
    X(35, RES_DMA2)                     \
    X(36, RES_DMA3)                     \
    X(37, RES_INLINETEST)               \
    X(38, RES_STATIC_TRACK)             \
    X(39, RES_NAND_FILE_OPEN)           \
    X(40, RES_POS_TUTORIAL)             \
    X(41, RES_DOWNLINK)                 \
    X(42, RES_CHART3D)                  \
    X(43, RES_HTML)                     \
    X(44, RES_IIT)                      \
    X(45, RES_DAMTILES)                 \
    X(46, RES_TANDREL)                  \
    X(47, RES_FUSION_0)                 \
    X(48, RES_FUSION_1)                 \
    X(49, RES_FUSION_2)                 \
    X(50, RES_FUSION_3)                 \
    X(51, RES_FUSION_4)                 \
    X(52, RES_FUSION_5)                 \
    X(53, RES_FUSION_6)                 \
    X(54, RES_FUSION_7)                 \
    X(55, RES_ETHERNET_QUEUE)           \
    X(56, RES_GDC_SYNCDATA)             \
    X(57, RES_GDC0)                     \
    X(58, RES_GDC1)                     \
    X(59, RES_GDC2)                     \
    X(60, RES_GDC3)                     \
    X(61, RES_GDC4)                     \
    X(62, RES_GDC5)                     \
    X(63, RES_GDC6)                     \
    X(64, RES_GDC_INIT)                 \
    X(65, RES_HSMMC_HDWR)               \
    X(66, RES_IIC)                      \
    X(67, RES_PPI_MOTOR)                \
    X(68, RES_AIS_DATA)                 \
    X(69, RES_SATWEATHER_DATA)          \
    X(70, RES_SATWEATHER_STATUS)        \
    X(71, RES_CHART_GENERIC)            \
    X(72, RES_SATWEATHER_POS_IMAGE)     \
    X(73, RES_SLP)                      \
    X(74, RES_C_SYS)                    \
    X(75, RES_GMSG_MBOX_LIST)           \
    X(76, RES_GMSG_TEST)                \
    X(77, RES_NMEA)                     \
    X(78, RES_TEMP)                     \
    X(79, RES_PRINT)                    \
    X(80, RES_PING)                     \
    X(81, RES_GLOBAL_SERVICE_DIRECTORY) \
    X(82, RES_NET_DIALOG)               \
    X(83, RES_TRACE)                    \
    X(84, RES_ALARM)                    \
    X(85, RES_SRVMONITOR)               \
    X(86, RES_NAV)                      \
    X(87, RES_MTRACE)                   \
    X(88, RES_RADAR_SERVER)             \
    X(89, RES_RADAR_SERVER_TCP)         \
    X(90, RES_RADAR_DATA)               \
    X(91, RES_RADAR_CLIENT)             \
    X(92, RES_ACC_SHORT_TRANMIT)        \
    X(93, RES_ETHBCAST)                 \
    X(94, RES_NMEADATA_MGR)             \
    X(95, RES_NMEASRC_MGR)              \
    X(96, RES_DATA_SOURCE)              \
    X(97, RES_LOG)                      \
    X(98, RES_MSS)                      \
    X(99, RES_CHART_SELECT_MENU)        \
    X(100, RES_SONAR_SHARE)             \
    X(101, RES_MSS_VIEW)                \
    X(102, RES_WENDLE_DATA)             \
    X(103, RES_GMSG_TORVANE)            \
    X(104, RES_QMK_ZVLIMAGE)            \
    X(105, RES_MESSAGEBOX_CONF)         \
    X(106, RES_TRUETYPE_FONT)           \
    X(107, RES_ZQL_BUFFER)              \
    X(108, RES_COPROC_INIT)             \
    X(109, RES_BT_REMOTE)               \
    X(110, RES_VYD)                     \
    X(111, RES_CHIRP_RADAR_SERVER)      \
    X(112, RES_DATA_CHIRP_RADAR_SERVER) \
    X(113, RES_FCID)                    \
    X(114, RES_VANTLE_DIALOG)           \
    X(115, RES_VANTLE_NETWORKING)       \
    X(116, RES_FS_GUNZIP)               \
    X(117, RES_DEVICE_LIST)             \
    X(118, RES_PLENDOR_NETWORKING)      \
    X(119, RES_NMEA2000_STACK)

// The list has 338 rows but its ids reach 339, as 263 is left out. LSVC_NSEMAS is therefore the
// highest id and not the number of rows, and an array indexed by id needs LSVC_NSEMAS + 1 places.
// get_semaphore_name(263) gives the empty text, as 0 does, and not INVALID. A loop from 1 to
// LSVC_NSEMAS also meets 263, so code that walks the ids must expect one that has no enumerator.
// Names are reported exactly as spelled here: 144 gives SEMS_FUSION_8.
#define LSVC_SEMAPHORES(X)                  \
    X(1, KDEBUGSEMA)                        \
    X(2, KDEBUGSEMA2)                       \
    X(3, SEMA_TRANSMIT_RDY_UART0)           \
    X(4, SEMA_RECEIVE_RDY_UART0)            \
    X(5, SEMA_TRANSMIT_RDY_UART1)           \
    X(6, SEMA_RECEIVE_RDY_UART1)            \
    X(7, SEMA_TRANSMIT_RDY_UART2)           \
    X(8, SEMA_RECEIVE_RDY_UART2)            \
    X(9, SEMA_TRANSMIT_RDY_UART3)           \
    X(10, SEMA_RECEIVE_RDY_UART3)           \
    X(11, SEMA_RECEIVE_ERROR)               \
    X(12, SEMA_UART1_RECEIVE_ERROR)         \
    X(13, SEMA_UART2_RECEIVE_ERROR)         \
    X(14, SEMA_UART3_RECEIVE_ERROR)         \
    X(15, SEMA_QUEUE_TX0)                   \
    X(16, SEMA_QUEUE_RX0)                   \
    X(17, SEMA_QUEUE_TX1)                   \
    X(18, SEMA_QUEUE_RX1)                   \
    X(19, SEMA_QUEUE_TX2)                   \
    X(20, SEMA_QUEUE_RX2)                   \
    X(21, SEMA_QUEUE_TX3)                   \
    X(22, SEMA_QUEUE_RX3)                   \
    X(23, SEMA_MBOX_ACC)                    \
    X(24, SEMA_MBOX_ACC_COMM)               \
    X(25, SEMA_MBOX_ADC)                    \
    X(26, SEMA_MBOX_ALARM)                  \
    X(27, SEMA_MBOX_BATT)                   \
    X(28, SEMA_MBOX_BAR)                    \
    X(29, SEMA_MBOX_BATHYMETRY)             \
    X(30, SEMA_MBOX_BUTTON)                 \
    X(31, SEMA_MBOX_CHART)                  \
    X(32, SEMA_MBOX_CHART3D)                \
    X(33, SEMA_MBOX_HTML)                   \
    X(34, SEMA_MBOX_COM1A)                  \
    X(35, SEMA_MBOX_DISPLAY)                \
    X(36, SEMA_MBOX_DUMMY)                  \
    X(37, SEMA_MBOX_HISTORY)                \
    X(38, SEMA_MBOX_INFO)                   \
    X(39, SEMA_MBOX_BTNC)                   \
    X(40, SEMA_MBOX_INLINETEST)             \
    X(41, SEMA_MBOX_KEYB)                   \
    X(42, SEMA_MBOX_MENU)                   \
    X(43, SEMA_MBOX_MMC)                    \
    X(44, SEMA_MBOX_NAV)                    \
    X(45, SEMA_MBOX_NMEA)                   \
    X(46, SEMA_MBOX_NVRAM)                  \
    X(47, SEMA_MBOX_PCC)                    \
    X(48, SEMA_MBOX_PING)                   \
    X(49, SEMA_MBOX_SONAR)                  \
    X(50, SEMA_MBOX_PROCESS)                \
    X(51, SEMA_MBOX_SPEED)                  \
    X(52, SEMA_MBOX_STARTUP)                \
    X(53, SEMA_MBOX_WTEMP)                  \
    X(54, SEMA_MBOX_TONE)                   \
    X(55, SEMA_MBOX_VIEW)                   \
    X(56, SEMA_MBOX_VIEWKEY)                \
    X(57, SEMA_MBOX_CHART_INFO)             \
    X(58, SEMA_MBOX_3D_HISTORY)             \
    X(59, SEMA_MBOX_3D_PROCESS)             \
    X(60, SEMA_MBOX_3D_RENDER)              \
    X(61, SEMA_MBOX_DEVELOPMENT)            \
    X(62, SEMA_TIMER_ACC)                   \
    X(63, SEMA_TIMER_ACC_COMM)              \
    X(64, SEMA_TIMER_ADC)                   \
    X(65, SEMA_TIMER_ALARM)                 \
    X(66, SEMA_TIMER_BAROMETER)             \
    X(67, SEMA_TIMER_BUTTON)                \
    X(68, SEMA_TIMER_DBPOLL)                \
    X(69, SEMA_TIMER_DISPLAY1)              \
    X(70, SEMA_TIMER_DISPLAY2)              \
    X(71, SEMA_TIMER_KEYB)                  \
    X(72, SEMA_TIMER_MMC)                   \
    X(73, SEMA_TIMER_NVRAM)                 \
    X(74, SEMA_TIMER_POS)                   \
    X(75, SEMA_TIMER_SPEED)                 \
    X(76, SEMA_TIMER_STARTUP)               \
    X(77, SEMA_TIMER_TONE1)                 \
    X(78, SEMA_TIMER_TONE2)                 \
    X(79, SEMA_TIMER_VIEW_UPDATE)           \
    X(80, SEMA_TIMER_NAV)                   \
    X(81, SEMA_TIMER_NMEA)                  \
    X(82, SEMA_TIMER_INFO)                  \
    X(83, SEMA_TIMER_SIM_MSG)               \
    X(84, SEMA_TIMER_SONAR_TEST)            \
    X(85, SEMA_TIMER_3D_HISTORY)            \
    X(86, SEMA_TIMER_3D_PROCESS)            \
    X(87, SEMA_TIMER_EXIT_KEY)              \
    X(88, SEMA_ADC_COMPLETE)                \
    X(89, SEMA_A2D_TEST)                    \
    X(90, SEMA_BDMA1_COMPLETE)              \
    X(91, SEMA_FINE_TIMER0)                 \
    X(92, SEMA_FINE_TIMER1)                 \
    X(93, SEMA_FINE_TIMER2)                 \
    X(94, SEMA_FINE_TIMER3)                 \
    X(95, SEMA_HDTX0_COMPLETE)              \
    X(96, SEMA_HDTX1_COMPLETE)              \
    X(97, SEMA_HDTX2_COMPLETE)              \
    X(98, SEMA_HDTX3_COMPLETE)              \
    X(99, SEMA_KEYBOARD_LONG_GOTO)          \
    X(100, SEMA_KEYCLICK_GOOD)              \
    X(101, SEMA_KEYCLICK_BAD)               \
    X(102, SEMA_NVRAM_UPDATE)               \
    X(103, SEMA_SHUTDOWN_KEYB)              \
    X(104, SEMA_VIEW_UPDATE)                \
    X(105, SEMA_NMEA_DETECTED)              \
    X(106, SEMA_SERIAL_KEYBOARD_DISABLE)    \
    X(107, SEMA_PC_CONNECT)                 \
    X(108, SEMA_TEST_CONNECT)               \
    X(109, SEMA_GPS_DETECTED)               \
    X(110, SEMA_ACC_REPLY)                  \
    X(111, SEMA_INFOBOX_UPDATE)             \
    X(112, SEMA_MMC_INT)                    \
    X(113, SEMA_USER_TEST)                  \
    X(114, SEMA_FISH_ALARM_LARGE)           \
    X(115, SEMA_FISH_ALARM_MEDIUM)          \
    X(116, SEMA_FISH_ALARM_SMALL)           \
    X(117, SEMA_CLEAR_ALARMS)               \
    X(118, SEMA_PERSONAL_DATA)              \
    X(119, SEMA_SONAR_SHUTDOWN)             \
    X(120, SEMA_TRIGGER_SONAR)              \
    X(121, SEMA_CHART_SLEEP)                \
    X(122, SEMA_CHART_AWAKE)                \
    X(123, SEMA_TEST_PARAMS)                \
    X(124, SEMA_PING_QNE)                   \
    X(125, SEMA_UPDATE_HISTORY)             \
    X(126, SEMA_RTS)                        \
    X(127, SEMA_INLINE_TEST)                \
    X(128, SEMA_DATA_COMPLETE)              \
    X(129, SEMA_MMC_DMA)                    \
    X(130, SEMA_RENDER_3D)                  \
    X(131, SEMA_TEST_EXT_NMEA)              \
    X(132, SEMA_MMC_MISC)                   \
    X(133, SEMA_VIEW_RELEASE_BITMAP)        \
    X(134, SEMA_OPEN_GPS_CHANNEL)           \
    X(135, SEMA_TIMEOUT_DR)                 \
    X(136, SEMA_TIMER_CHART3D_RENDER)       \
    X(137, SEMA_TIMER_CHART3D_CURSOR)       \
    X(138, SEMA_CHART3D_SETUP)              \
    X(139, SEMA_MBOX_ETHERNET)              \
    X(140, SEMA_FUSION_4)                   \
    X(141, SEMA_FUSION_5)                   \
    X(142, SEMA_FUSION_6)                   \
    X(143, SEMA_FUSION_7)                   \
    X(144, SEMS_FUSION_8)                   \
    X(145, SEMA_FUSION_9)                   \
    X(146, SEMA_FUSION_10)                  \
    X(147, SEMA_FUSION_11)                  \
    X(148, SEMA_FUSION_12)                  \
    X(149, SEMA_FUSION_13)                  \
    X(150, SEMA_FUSION_14)                  \
    X(151, SEMA_FUSION_15)                  \
    X(152, SEMA_ETHERNET_TX)                \
    X(153, SEMA_ETHERNET_RX)                \
    X(154, SEMA_ETHERNET_TX_ERROR)          \
    X(155, SEMA_ETHERNET_RX_ERROR)          \
    X(156, SEMA_TIMER_ETHERNET_TICK)        \
    X(157, SEMA_ETHERNET_LINK_UP)           \
    X(158, SEMA_ETHERNET_LINK_DOWN)         \
    X(159, SEMA_GDC0)                       \
    X(160, SEMA_GDC1)                       \
    X(161, SEMA_GDC2)                       \
    X(162, SEMA_GDC3)                       \
    X(163, SEMA_IIC)                        \
    X(164, SEMA_HSMMC_INT)                  \
    X(165, SEMA_MBOX_SOUND)                 \
    X(166, SEMA_SOUND_DMA)                  \
    X(167, SEMA_SOUND_COMPLETE)             \
    X(168, SEMA_TIMER_CHECK_VIDEO_OUT)      \
    X(169, SEMA_3D_FREEZE)                  \
    X(170, SEMA_DISPINIT_COMPLETE)          \
    X(171, SEMA_SWITCH_UART_INT)            \
    X(172, SEMA_SWITCH_UART_EXT)            \
    X(173, SEMA_EXT_UART_TIMEOUT)           \
    X(174, SEMA_TIMER_SATWEATHER)           \
    X(175, SEMA_MBOX_SATWEATHER)            \
    X(176, SEMA_MBOX_SATWEATHER_DATA)       \
    X(177, SEMA_TIMER_SATWEATHER_DATA)      \
    X(178, SEMA_SATWEATHER_1)               \
    X(179, SEMA_TIMER_SAT_LOOP_PLAYBACK)    \
    X(180, SEMA_BAUDRATE_CHANGED)           \
    X(181, SEMA_CHART_REDRAW)               \
    X(182, SEMA_MBOX_SLPD)                  \
    X(183, SEMA_TIMER_SLPD_AGE)             \
    X(184, SEMA_MBOX_SLPTEST)               \
    X(185, SEMA_MBOX_SOCKET)                \
    X(186, SEMA_XID_COMPLETE)               \
    X(187, SEMA_MBOX_XID)                   \
    X(188, SEMA_SONAR_TST)                  \
    X(189, SEMA_TIMER_TRANSELECTION)        \
    X(190, SEMA_MBOX_GMSG)                  \
    X(191, SEMA_TIMER_GMSG)                 \
    X(192, SEMA_MBOX_GMSG_TEST)             \
    X(193, SEMA_GMSG_SELECT)                \
    X(194, SEMA_GMSG_TEST)                  \
    X(195, SEMA_MBOX_SLPCLIENT)             \
    X(196, SEMA_SLPCLIENT_POLL)             \
    X(197, SEMA_GMSG_PING)                  \
    X(198, SEMA_GMSG_NMEA)                  \
    X(199, SEMA_GMSG_TEMP)                  \
    X(200, SEMA_GMSG_ALARM)                 \
    X(201, SEMA_GMSG_NAV)                   \
    X(202, SEMA_MBOX_XDETECT)               \
    X(203, SEMA_TEMP_INIT)                  \
    X(204, SEMA_MBOX_SUDPIN)                \
    X(205, SEMA_SUDPIN_POLL)                \
    X(206, SEMA_MBOX_SUDPOUT)               \
    X(207, SEMA_SUDPOUT_POLL)               \
    X(208, SEMA_TNHIST_WAIT)                \
    X(209, SEMA_MBOX_RADAR)                 \
    X(210, SEMA_MBOX_RADAR_DATA)            \
    X(211, SEMA_MBOX_RADAR_SERVER)          \
    X(212, SEMA_MBOX_RADAR_SERVER_TCP)      \
    X(213, SEMA_GMSG_RADAR_SERVER)          \
    X(214, SEMA_GMSG_RADAR_SERVER_TCP)      \
    X(215, SEMA_TIMER_RADAR_XMIT)           \
    X(216, SEMA_TIMER_RADAR_WARMUP)         \
    X(217, SEMA_TIMER_RADAR_HEARTBEAT)      \
    X(218, SEMA_TIMER_RADAR_PLAYBACK)       \
    X(219, SEMA_TIMER_RADAR_UPDATE)         \
    X(220, SEMA_TIMER_WAYPOINT_TIMER)       \
    X(221, SEMA_TIMER_RADAR_STANDBY_MSG)    \
    X(222, SEMA_RADAR_TRIGGER_DELAY)        \
    X(223, SEMA_MBOX_RADAR_CLIENT)          \
    X(224, SEMA_GMSG_RADAR_CLIENT)          \
    X(225, SEMA_TIMER_RADAR_CLIENT_XMIT)    \
    X(226, SEMA_TIMER_RADAR_SIM_MSG)        \
    X(227, SEMA_RADAR_RESTART_TRANSMIT)     \
    X(228, SEMA_TIMER_RADAR_SERVER_HB)      \
    X(229, SEMA_TIMER_RADAR_CLIENT_HB)      \
    X(230, SEMA_CHART_AUTOZOOM_CHECK)       \
    X(231, SEMA_NAVI_AUTOZOOM_RESTORE)      \
    X(232, SEMA_CHART_CHART_DECLUTTER)      \
    X(233, SEMA_TIMER_UART_INIT)            \
    X(234, SEMA_MBOX_SYSTIME_EDIT)          \
    X(235, SEMA_TIMER_RADAR_DATA)           \
    X(236, SEMA_MBOX_ETHBCAST)              \
    X(237, SEMA_TIMER_ALARM_TONE)           \
    X(238, SEMA_SIMULATION_TIMER)           \
    X(239, SEMA_VIEW_INFO)                  \
    X(240, SEMA_MBOX_ETH_UPDATER)           \
    X(241, SEMA_TIMER_ETHUPDATE)            \
    X(242, SEMA_TIMER_SIDE_POSTION_LOCK)    \
    X(243, SEMA_TIMER_SWEEP_SPEED_ALARM)    \
    X(244, SEMA_TIMER_MSS_DEPTH)            \
    X(245, SEMA_QUEUE_MSSBCAST_RX)          \
    X(246, SEMA_MBOX_MSSCONTROL)            \
    X(247, SEMA_MSS_SWITCH_CONNECT)         \
    X(248, SEMA_MBOX_MSS_UPDATER)           \
    X(249, SEMA_TIMER_DISPLAY)              \
    X(250, SEMA_SW_UPDATE_CHECK)            \
    X(251, SEMA_MBOX_NETPING_RECEIVE)       \
    X(252, SEMA_TIMER_NETWORK_DOWN)         \
    X(253, SEMA_TIMER_MSS_VIEW_OFFSET)      \
    X(254, SEMA_TIMER_MSS_YASR_DELAY)       \
    X(255, SEMA_TIMER_START_SWEEPING)       \
    X(256, SEMA_XDUCER_DETECT_FIRSTBOOT)    \
    X(257, SEMA_TIMER_RETRACT_WAIT)         \
    X(258, SEMA_TIMER_DEPLOYMENT_MSG)       \
    X(259, SEMA_MBOX_TORVANE)               \
    X(260, SEMA_GMSG_TORVANE)               \
    X(261, SEMA_TIMER_TORVANE)              \
    X(262, SEMA_TIMER_ZADAVEZOR_MSG)        \
    X(264, SEMA_MBOX_BTREMOTE)              \
    X(265, SEMA_TIMER_BT_ACK)               \
    X(266, SEMA_TIMER_BT_HB)                \
    X(267, SEMA_TIMER_BT_CONF)              \
    X(268, SEMA_TIMER_BT_BUTTON)            \
    X(269, SEMA_MBOX_MESSAGEBOX)            \
    X(270, SEMA_MBOX_QUARVISLIVE)           \
    X(271, SEMA_TIMER_ZQL_MSG)              \
    X(272, SEMA_TIMER_ZQL_UPDATE)           \
    X(273, SEMA_TIMER_QUICK_VIEW)           \
    X(274, SEMA_TIMER_ZQL_SIM)              \
    X(275, SEMA_MBOX_LURECAST)              \
    X(276, SEMA_MBOX_TORVANE_REMOTE)        \
    X(277, SEMA_KEYBOARD_LONG_MARK)         \
    X(278, SEMA_MBOX_TRESSET)               \
    X(279, SEMA_BT_TEXT_MESSAGE)            \
    X(280, SEMA_BT_HFP_CHANGE)              \
    X(281, SEMA_BT_SCAN_FOR_DEVICE)         \
    X(282, SEMA_BT_DISCONNECT)              \
    X(283, SEMA_BT_PHONE_CALL)              \
    X(284, SEMA_BT_RETRY_TIMER)             \
    X(285, SEMA_BT_CONNECT)                 \
    X(286, SEMA_TIMER_RADAR_CHIRP_HRTBEAT)  \
    X(287, SEMA_TIMER_RADAR_CHIRP_PLAYBK)   \
    X(288, SEMA_MBOX_CHIRP_RADAR_SERVER)    \
    X(289, SEMA_CHIRP_RADAR_SERVER)         \
    X(290, SEMA_DATA_CHIRP_RADAR_SERVER)    \
    X(291, SEMA_TIMER_RADAR_CHIRP_JOIN)     \
    X(292, SEMA_TIMER_TORVANE_CONTINUE)     \
    X(293, SEMA_BEGIN_BT_CONNECT)           \
    X(294, SEMA_TIMER_FLASHER_CURSOR_ON)    \
    X(295, SEMA_JSON_MSG)                   \
    X(296, SEMA_PACKET_TIMER)               \
    X(297, SEMA_MBOX_FCIDSERVER)            \
    X(298, SEMA_GMSG_FCID)                  \
    X(299, SEMA_CARD_TIMER)                 \
    X(300, SEMA_BT_SCAN_FOR_VANTLE)         \
    X(301, SEMA_VANTLE_PAIR_TIMER)          \
    X(302, SEMA_KEYBOARD_LONG_INFO)         \
    X(303, SEMA_VANTLE_SPEED_ALARM_TIMER)   \
    X(304, SEMA_VANTLE_BANNER_TIMER)        \
    X(305, SEMA_MBOX_VANTLE_NETWORKING)     \
    X(306, SEMA_TIMER_VANTLE_NETWORKING_HB) \
    X(307, SEMA_GMSG_VANTLE_NETWORKING)     \
    X(308, SEMA_VANTLE_CONNECTION_HB)       \
    X(309, SEMA_RESTART_ETH_TIMER)          \
    X(310, SEMA_RESTART_VANTLE_TIMER)       \
    X(311, SEMA_VANTLE_FIRST_RX)            \
    X(312, SEMA_VANTLE_FIRST_RX_TIMEOUT)    \
    X(313, SEMA_BAITWISE_DISCON)            \
    X(314, SEMA_BT_DEVICE_LIST)             \
    X(315, SEMA_CURSOR_STOP)                \
    X(316, SEMA_TIMER_POD_AUTO_RETRACT)     \
    X(317, SEMA_TIMER_UNPAUSE_PING)         \
    X(318, SEMA_TIMER_360_WET_STATE)        \
    X(319, SEMA_TIMER_360_KEEP_ALIVE)       \
    X(320, SEMA_TIMER_360_RANGE_DELAY)      \
    X(321, SEMA_TIMER_360_SPEED_DELAY)      \
    X(322, SEMA_TIMER_360_SECTOR_TEST)      \
    X(323, SEMA_TIMER_PLENDOR)              \
    X(324, SEMA_MBOX_PLENDOR_NETWORKING)    \
    X(325, SEMA_GMSG_PLENDOR_NETWORKING)    \
    X(326, SEMA_TIMER_PLENDOR_NETWORKING)   \
    X(327, SEMA_TIMER_NMEA2K_HLP)           \
    X(328, SEMA_TIMER_NMEA2K_APP)           \
    X(329, SEMA_MBOX_NMEA2K)                \
    X(330, SEMA_BT_HFP_DISC)                \
    X(331, SEMA_BT_IAP_DISC)                \
    X(332, SEMA_BT_MAP_DISC)                \
    X(333, SEMA_BT_PAIRED)                  \
    X(334, SEMA_BT_PAIR_CODE)               \
    X(335, SEMA_BT_DISCONNECTED_REC)        \
    X(336, SEMA_BT_DONE_ADV)                \
    X(337, SEMA_BT_DISCONNECTED_NR)         \
    X(338, SEMA_BT_CONF_UNPAIR)             \
    X(339, SEMA_BT_CONF_UNPAIR_REC)

// X(id, name, element width, depth)
#define LSVC_QUEUES(X)             \
    X(1, Q_TRANSMIT_UART0, 1, 128) \
    X(2, Q_RECEIVE_UART0, 2, 1050) \
    X(3, Q_TRANSMIT_UART1, 1, 256) \
    X(4, Q_RECEIVE_UART1, 2, 1024) \
    X(5, Q_TRANSMIT_UART2, 1, 128) \
    X(6, Q_RECEIVE_UART2, 2, 256)  \
    X(7, Q_TRANSMIT_UART3, 1, 128) \
    X(8, Q_RECEIVE_UART3, 2, 128)  \
    X(9, Q_PING, 2, 64)            \
    X(10, Q_ETHERNET_TX, 4, 256)   \
    X(11, Q_SOUND, 2, 16)          \
    X(12, Q_MSSBCAST_RX, 2, 1024)  \
    X(13, Q_JSON_MSG, 4, 200)

// Task ids as plain constants. The enumeration is unscoped, so its names land in the global scope
// together with those of the other four id enumerations, and a name used in two lists is a compile
// error. An id also converts to an integer without a cast, so the compiler does not notice a task
// id handed to a function that takes a U32 mailbox or semaphore id.
enum LSVC_TASK_ID {
// Turns a row into one enumerator: X(12, PINGTASK) becomes PINGTASK = 12, with the comma included
// because the list puts nothing between its rows. LSVC_X is undefined again after the expansion,
// since later uses give it other parameters or another body, and a differing redefinition is an
// error.
#define LSVC_X(id, name) name = id,
    // The comma of the last row separates NMEA2KSTACKTASK from MAINTHREAD, so none is written
    // between them. MAINTHREAD has a value of its own and does not follow the list: with 73 tasks
    // it must be 74, the last index of the task name table.
    LSVC_TASKS(LSVC_X)
#undef LSVC_X
        MAINTHREAD = 74
};

// Mailbox ids, 1 to 83. No enumerator stands for 0, so a zeroed id field selects no listed
// mailbox, and get_mailbox_name turns it into the empty text.
enum LSVC_MBOX_ID {
// Two parameters, as many as a row of LSVC_MAILBOXES passes; a row with a third value would stop
// the build. X(8, M_PING) gives M_PING = 8.
#define LSVC_X(id, name) name = id,
    // The expansion leaves a comma before the closing brace, which C++ accepts in an enumeration.
    LSVC_MAILBOXES(LSVC_X)
#undef LSVC_X
};

// Mutex ids, 1 to 119. A value here is only a number that selects a mutex and not the lock itself,
// so it may be copied, stored and compared freely, unlike a pthread_mutex_t, which has to be used
// where it was initialised.
enum LSVC_MUTEX_ID {
// The value comes from the row and not from counting, so taking out a row leaves the ids after it
// as they were: RES_NMEA2000_STACK stays 119 even when an earlier row goes, and the freed id keeps
// the empty name.
#define LSVC_X(id, name) name = id,
    LSVC_MUTEXES(LSVC_X)
#undef LSVC_X
};

// Semaphore ids, 1 to 339 without 263, so lying in that range does not prove that an id is listed.
// The value with all bits set, -1 when read as S32, must stay outside the enumeration, because
// get_semaphore_name reports it as RC_TIMEOUT.
enum LSVC_SEMA_ID {
// The explicit value is what lets the list step from 262 to 264 without a placeholder. Were the
// names merely counted up, SEMA_MBOX_BTREMOTE would become 263, and every semaphore after it would
// move down by one against its row.
#define LSVC_X(id, name) name = id,
    LSVC_SEMAPHORES(LSVC_X)
#undef LSVC_X
};

// Queue ids, 1 to 13. QueueParams holds the shape of queue n at index n - 1, so Q_SOUND, id 11,
// has its width 2 and depth 16 in QueueParams[10]. Using the id itself as the index would read the
// shape of the following queue, and for id 13 would run past the end.
enum LSVC_QUEUE_ID {
// Takes all four values of a row though it needs two, because a macro must accept as many
// arguments as the list passes. Width and depth are picked up by the expansion that fills
// QueueParams.
#define LSVC_X(id, name, width, depth) name = id,
    LSVC_QUEUES(LSVC_X)
#undef LSVC_X
};

// Counts.
extern const U32 ntmrs, nres, nsemas, nmboxes, ntasks, nqueues, nmaps, dnmaps;
// For the five listed kinds the count is the highest id. The name tables have one place more than
// the count, for id 0, and the task table two, for MAINTHREAD as well. A count that is too low
// stops the build, because a name or queue row falls outside its array. One that is too high
// passes silently: the extra ids get an empty name instead of INVALID, and an extra queue a shape
// of zeros. LSVC_NTMRS and LSVC_DNMAPS have no list to check them against.
constexpr U32 LSVC_NTASKS = 73, LSVC_NMBOXES = 83, LSVC_NSEMAS = 339, LSVC_NRES = 119, LSVC_NQUEUES = 13,
              LSVC_NTMRS = 75, LSVC_DNMAPS = 8;

// Entry function of a task. It takes no argument and returns nothing, so whatever a task needs to
// know has to reach it another way, and it has no result to hand back when it ends.
typedef void (*TASK_START_FUNCTION)(void);

// What one task is started with. A record in static storage without an initialiser is all zeros
// and so has no entry function, which is the state SpareTaskParams begins in. Rows written with
// plain braces depend on the order of the members, so a new member belongs at the end, where such
// rows still compile and leave it zero.
struct TASK_PARAM {
    // Sixteen bits wide, so 65535 is the largest value. A larger constant in a braced row is
    // refused as narrowing, but a value assigned later would be cut to its low 16 bits: 65536
    // becomes 0.
    U16 TParamStackSize;
    PRIORITY TParamPriority;
    // Decides whether the record stands for a task at all; a stack size and a priority without an
    // entry do not make one.
    TASK_START_FUNCTION TParamStartFunction;  // none for a task this build does not contain
};

// Shape of one queue, filled from the last two values of its LSVC_QUEUES row in the order of the
// members. Exchanging the two members would still compile, but Q_JSON_MSG, 4 wide and 200 deep,
// would turn into a queue 200 wide and 4 deep.
struct QUEUE_PARAM {
    // Width of one element; the list uses 1, 2 and 4. Times the depth it gives the room a full
    // queue takes, in the same unit: 2 * 1050 = 2100 for Q_RECEIVE_UART0.
    U32 QParamWidth;
    // Capacity in elements, from 16 for Q_SOUND to 1050 for Q_RECEIVE_UART0. Depths need not be
    // powers of two, as 200 and 1050 show, so a position in a queue cannot be wrapped with a bit
    // mask.
    U32 QParamDepth;
};

// Shape of one memory map. Maps have no list of their own here and nmaps is 0, so no map has a
// name: get_memory_name answers INVALID for each id above 0.
struct MAP_PARAM {
    U32 MParamBlockSize;
    // Both members are U32, so their product wraps past 4294967295: 65536 blocks of 65536 would
    // come out as 0. A total size needs 64-bit arithmetic.
    U32 MParamBlockMax;
};

// The task table (defined with the application, which owns the entry functions).
extern TASK_PARAM TaskParams[LSVC_NTASKS];

// Task records past the main thread's that no task of the unit has. A spare record exists only
// when it has an entry before TASK_Init; the unit gives none, so ids from 75 stay invalid there.
// Tests give them entries of their own.
constexpr U32 LSVC_NSPARETASKS = 15;
// Works out to 75, so the 15 spare records reach up to id 89. Because it is derived from
// MAINTHREAD, it moves along when a task is added. The task name table ends at 74, so
// get_task_name reports a spare task as INVALID even when its record has an entry.
constexpr TASK LSVC_FIRST_SPARE_TASK = MAINTHREAD + 1;
// Writable, unlike QueueParams, because an entry is put in while the process runs, and that has to
// happen before TASK_Init. Static storage starts the records as zeros, so whoever sets an entry
// function must also set the stack size and the priority.
extern TASK_PARAM SpareTaskParams[LSVC_NSPARETASKS];
// A row does not carry its id, only its place tells which queue it describes. The queue list must
// therefore stay in ascending order and without gaps, a rule the name tables do not need: a
// skipped id, as the semaphores have, would shift the shape of each later queue by one.
extern const QUEUE_PARAM QueueParams[LSVC_NQUEUES];

// Name look-ups for the log and the state dump; "INVALID" outside each table.
const char* get_task_name(U32 id);
// Knows 0 to 83. The parameter is unsigned, so a negative id needs no test of its own: -1 arrives
// as 4294967295, fails the upper bound and gives INVALID.
const char* get_mailbox_name(U32 id);
// Knows 0 to 119. The text is a string literal, as with the other look-ups here, so a caller may
// keep the pointer for the life of the process and must not free it.
const char* get_mutex_name(U32 id);
// Three outcomes are told apart: 9 gives Q_PING, 0 gives the empty text and 14 gives INVALID. A
// blank name in the output thus points to an id of 0, not to one out of range.
const char* get_queue_name(U32 id);
// Differs from the other look-ups in one value: -1 as S32 gives RC_TIMEOUT, so a variable that
// holds either a semaphore id or that code can be passed straight in. Other values from 340 up
// give INVALID.
const char* get_semaphore_name(U32 id);
// Only 0 is in range and gives the empty text. Neither this nor the other look-ups return null, so
// a result can go into a %s format without a check.
const char* get_memory_name(U32 id);
