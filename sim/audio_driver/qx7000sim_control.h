/* Shared by the stand-in audio driver and its tool: the bus control interface that plugs and
 * unplugs the simulated mixer, and where the driver reads its state. */
#ifndef QXSIM_CONTROL_H
#define QXSIM_CONTROL_H

/* {3F1C2A9E-5B7D-4E21-9C43-7A31C05D0001}: the root device's control interface. */
#define QXSIM_BUS_GUID_INIT {0x3f1c2a9e, 0x5b7d, 0x4e21, {0x9c, 0x43, 0x7a, 0x31, 0xc0, 0x5d, 0x00, 0x01}}

/* CTL_CODE(FILE_DEVICE_UNKNOWN, 0x900 / 0x901 / 0x902, METHOD_BUFFERED, FILE_ANY_ACCESS) */
#define QXSIM_IOCTL_PLUG    0x00222400u
#define QXSIM_IOCTL_UNPLUG  0x00222404u
#define QXSIM_IOCTL_STATUS  0x00222408u /* out: ULONG 1 plugged, 0 unplugged */

/* The selector request the utility sends: CTL_CODE(0x22, 2, METHOD_BUFFERED, read | write). */
#define QXSIM_IOCTL_SELECTOR 0x0022C008u

#define QXSIM_SERVICE L"qx7000sim_audio"
#define QXSIM_ROOT_HWID L"qx7000sim_audio_bus"
/* What the child reports; the interface path is built from it. */
#define QXSIM_CHILD_DEVICE_ID L"usb\\vid_7a31&pid_0c05&mi_00"
#define QXSIM_CHILD_HWID L"USB\\VID_7A31&PID_0C05&MI_00"

/* HKLM\System\CurrentControlSet\Services\qx7000sim_audio\Parameters:
 *   AnswerMode (DWORD): 0 answer from the state file, 1 keep the request pending until cancelled,
 *                       2 complete it without the valid marker.
 *   StateFile (REG_SZ): NT path of the state file, instead of the default below. */
#define QXSIM_DEFAULT_STATE_FILE L"\\??\\C:\\ProgramData\\Velmora\\QX-7000 Simulator\\mixer-state.txt"

#endif
