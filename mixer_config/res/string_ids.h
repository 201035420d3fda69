#pragma once
// String ids of QX-7000_Config. Plain #defines: included by the .rc files and by C++.
//
// Below 100: language-neutral labels, held in the Japanese (1041) table only; 66 is in every table.
// 101 to 158: texts translated into every interface language.
// Block of an id: id / 16 + 1, entry id % 16 (ids 96..111 share block 7).

// Mixer routing pages: row labels.
#define IDS_LABEL_DECK_1              30  // "DECK 1/A :"
#define IDS_LABEL_DECK_2              31
#define IDS_LABEL_DECK_3              32
#define IDS_LABEL_DECK_4              33
#define IDS_LABEL_FX_RETURN           34  // "FX RETURN :"
#define IDS_LABEL_REC                 35  // "REC :"
#define IDS_LABEL_FX_SEND_ROW         36  // "FX SEND :"
#define IDS_LABEL_USB1_2              37  // "USB1/2 :"
#define IDS_LABEL_USB3_4              38
#define IDS_LABEL_USB5_6              39
#define IDS_LABEL_USB7_8              40
#define IDS_LABEL_USB9_10             41
#define IDS_LABEL_USB11_12            42
#define IDS_VALUE_FX_SEND             43  // "FX SEND", the fixed value of the USB11/12 row

// Mixer routing pages: headings and connection captions.
#define IDS_HEADING_SOFTWARE_INPUT    44  // "DJ/Production Software Audio Input"
#define IDS_HEADING_MIXER_OUTPUT      45  // "Mixer Audio Output"
#define IDS_HEADING_USB_OUTPUT_LEVEL  46  // "USB Output Level"
#define IDS_LABEL_CONNECTED           47
#define IDS_LABEL_NOT_CONNECTED       48
#define IDS_HEADING_SOFTWARE_OUTPUT   49  // "DJ/Production Software Audio Output"
#define IDS_HEADING_MIXER_INPUT       50  // "Mixer Audio Input"

// Input selector captions: the caption of position p is IDS_SELECTOR_FIRST + p.
#define IDS_SELECTOR_CD_LINE          51
#define IDS_SELECTOR_LINE             52
#define IDS_SELECTOR_DIGITAL          53
#define IDS_SELECTOR_PHONO            54
#define IDS_SELECTOR_USB              55
#define IDS_SELECTOR_CD               56
#define IDS_SELECTOR_USB_A            57
#define IDS_SELECTOR_USB_B            58
#define IDS_SELECTOR_RETURN_AUX       59
#define IDS_SELECTOR_FIRST            IDS_SELECTOR_CD_LINE
#define IDS_SELECTOR_LAST             IDS_SELECTOR_RETURN_AUX

// Mixer input page: the channel each USB pair feeds.
#define IDS_LABEL_CH1                 60  // "CH1 :"
#define IDS_LABEL_CH2                 61
#define IDS_LABEL_CH3                 62
#define IDS_LABEL_CH4                 63
#define IDS_LABEL_MASTER              64  // "MASTER"

// About page: ": %ws" after each version caption; present in every table.
#define IDS_VALUE_FORMAT              66

// Tab captions: the caption of page kind k is IDS_TAB_FIRST + k.
#define IDS_TAB_MIXER_INPUT           70
#define IDS_TAB_MIXER_OUTPUT          71
#define IDS_TAB_ASIO                  72
#define IDS_TAB_ABOUT                 73
#define IDS_TAB_FIRST                 IDS_TAB_MIXER_INPUT

// About page.
#define IDS_DRIVER_PROBLEM            101
#define IDS_CAPTION_DRIVER_VERSION    104
#define IDS_FONT_FACE                 105  // face of the language's font; empty: Arial
#define IDS_NOTICE                    106  // in the French (1036) table only, shown in every language
#define IDS_TITLE_FORMAT              107  // "%s Setting Utility", applied to the model name
#define IDS_CAPTION_UTILITY_VERSION   108
#define IDS_CAPTION_DLL_VERSION       109
#define IDS_CAPTION_FIRMWARE_VERSION  110

// ASIO page.
#define IDS_ASIO_BUFFER_SIZE          111
#define IDS_ASIO_SAMPLES_FORMAT       112  // %d = samples
#define IDS_ASIO_LATENCY              113
#define IDS_ASIO_EXPLANATION          114
#define IDS_ASIO_STANDARD_SETTING     115
#define IDS_ASIO_DRIVER_IN_USE        116
#define IDS_ASIO_LATENCY_FORMAT       117  // %d = whole milliseconds, %d = tenths
#define IDS_ASIO_NOT_INSTALLED_FORMAT 118  // %s = model name
#define IDS_ASIO_SAMPLING_RATE        128
#define IDS_ASIO_RATE_FORMAT          129  // %d = rate in Hz

// Mixer output and input page explanations.
#define IDS_OUTPUT_EXPLANATION        150
#define IDS_INPUT_EXPLANATION_SOFTWARE 153
#define IDS_INPUT_EXPLANATION_MIXER   154

// Where each table's ids and the notice live.
#define IDS_NEUTRAL_FIRST             30
#define IDS_NEUTRAL_LAST              76
#define IDS_TRANSLATED_FIRST          101
#define IDS_TRANSLATED_LAST           158
#define IDS_NOTICE_LANGUAGE           1036

// ---- Settings files: two blocks of their own (400..431), in the order of settings::Text ----
#define IDS_SETTINGS_MENU_SAVE                 400
#define IDS_SETTINGS_MENU_LOAD                 401
#define IDS_SETTINGS_FILE_TYPE                 402
#define IDS_SETTINGS_SAVED                     403
#define IDS_SETTINGS_SAVE_FAILED               404
#define IDS_SETTINGS_REPORT_HEADING            405
#define IDS_SETTINGS_APPLIED                   406
#define IDS_SETTINGS_APPLIED_BY_POSITION       407
#define IDS_SETTINGS_ALREADY_SET               408
#define IDS_SETTINGS_NOT_AVAILABLE             409
#define IDS_SETTINGS_FAILED                    410
#define IDS_SETTINGS_DRIVER_IN_USE             411
#define IDS_SETTINGS_DRIVER_NOT_INSTALLED      412
#define IDS_SETTINGS_NOT_CONNECTED             413
#define IDS_SETTINGS_SELECTOR_WARNING          414
#define IDS_SETTINGS_NOT_LOADED                415
#define IDS_SETTINGS_EMPTY                     416
#define IDS_SETTINGS_NOT_TEXT                  417
#define IDS_SETTINGS_UTF16                     418
#define IDS_SETTINGS_TOO_LARGE                 419
#define IDS_SETTINGS_LINE_TOO_LONG             420
#define IDS_SETTINGS_NOT_SETTINGS              421
#define IDS_SETTINGS_NEWER_FORMAT              422
#define IDS_SETTINGS_SYNTAX                    423
#define IDS_SETTINGS_UNKNOWN_KEY               424
#define IDS_SETTINGS_DUPLICATE_KEY             425
#define IDS_SETTINGS_OUT_OF_RANGE              426
#define IDS_SETTINGS_IS_FOLDER                 427
#define IDS_SETTINGS_LOCKED                    428
#define IDS_SETTINGS_CANNOT_READ               429
#define IDS_SETTINGS_USAGE                     430
#define IDS_SETTINGS_COPY_BUSY                 431
#define IDS_SETTINGS_COPY_NO_RESULT            432
#define IDS_SETTINGS_COMMAND_BUSY              433
#define IDS_SETTINGS_FIRST                     IDS_SETTINGS_MENU_SAVE
#define IDS_SETTINGS_LAST                      IDS_SETTINGS_COMMAND_BUSY
// ---- end of settings files ----
// Screen reader: the page tab list's name, a send box's description (%s = the deck's row label
// without its colon), the alert while the mixer is not connected. A block of their own.
#define IDS_A11Y_TAB_LIST              448
#define IDS_A11Y_BOX_DECK_FORMAT       449
#define IDS_A11Y_NOT_CONNECTED         450
#define IDS_A11Y_FIRST                 IDS_A11Y_TAB_LIST
#define IDS_A11Y_LAST                  IDS_A11Y_NOT_CONNECTED

