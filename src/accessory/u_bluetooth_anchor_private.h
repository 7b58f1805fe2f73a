#pragma once
// What the anchor protocol's own files share.

#include <stddef.h>

#include "accessory/anchortypes.h"

// Hands the record to the transmit callback: its result, -1 without one.
int U_BLUETOOTH_ANCHOR_nTransmit(vantleMessage* pVantleMsg);
// Sends a command of the method with these parameters (their mask set) under a fresh id after
// taking a slot of the method's callback type; the transmit callback's result.
int U_BLUETOOTH_ANCHOR_nSendRequest(vantleAddress* pDestAddress, vantleMethod eMethod,
                                    const vantleParams* pParams, void* pfCallback, void* pParam,
                                    FOURCHARID fcid, BOOLEAN bOneTimeCallback);
// The common answer pattern: the slot of the message's peer and id and the method's callback type
// gets the message's values; a notification reports success.
int U_BLUETOOTH_ANCHOR_nHandleAnswer(vantleMessage* pVantleMsg);
// Frees every slot of the peer with that callback type and key.
void U_BLUETOOTH_ANCHOR_vRemoveAll(vantleAddress* pVantleAddress, vantleCallbackType eType, FOURCHARID fcid);
// Hands a callback of type t its values: from the parameters, or neutral values for a time-out
// (p null). Both protocol versions deliver through it.
int U_BLUETOOTH_ANCHOR_nCallCallback(vantleCallbackType t, void* cb, vantleAddress* a, U32 id,
                                     vantleMsgType mt, vantleMethod me, vantleResultCode r,
                                     const vantleParams* p, FOURCHARID fcid, void* pParam);
// The parameters of a device-information answer from a device record.
void U_BLUETOOTH_ANCHOR_vFillDeviceInfo(vantleParams* p, const vantleDeviceInfo* pInfo);
// A parameter block as a reader starts it: enumerations Unknown, the rest zero; a transfer block
// already held stays for the free step.
void U_BLUETOOTH_ANCHOR_vPresetParams(vantleParams* p);
// Copies at most size - 1 bytes of src and its end, cut at a character boundary.
void U_BLUETOOTH_ANCHOR_vCopyCut(char* dst, const char* src, size_t size);
