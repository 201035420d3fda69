// Resource ids of Velmora_MIX_ASIO_Config: plain #defines for the .rc files and C++.
#pragma once

#define IDD_MASTEROUT_CONFIG 102
#define IDI_MASTEROUT_ICON 128
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Controls of the settings dialog.
#define IDC_BITS_16 1001
#define IDC_LATENCY_TEXT 1002
#define IDC_BUFFER_HEADING 1003
#define IDC_SAMPLES_TEXT 1004
#define IDC_LATENCY_HEADING 1005
#define IDC_STANDARD_SETTING 1006
#define IDC_BUFFER_SLIDER 1007
#define IDC_COMMENT 1008
#define IDC_BITS_24 1011
#define IDC_BIT_DEPTH_HEADING 1012
#define IDC_APPLY 1013
#define IDC_KERNEL_BUFFERS 1014
#define IDC_KERNEL_HEADING 1015
#define IDC_SAMPLE_RATE 1016
#define IDC_OUTPUT_DEVICE 1023
#define IDC_DISABLE 1069

// Strings (twelve tables; 12 is not used).
#define IDS_OK 1
#define IDS_CANCEL 2
#define IDS_BUFFER_SIZE 3
#define IDS_SAMPLES_FORMAT 4
#define IDS_LATENCY 5
#define IDS_TITLE 6
#define IDS_COMMENT 7
#define IDS_STANDARD_SETTING 8
#define IDS_DEVICE_IN_USE 9
#define IDS_LATENCY_FORMAT 10
#define IDS_DRIVER_MISSING 11
#define IDS_BIT_DEPTH 13
#define IDS_16_BIT 14
#define IDS_24_BIT 15
#define IDS_APPLY 16
#define IDS_KERNEL_BUFFERS 17
