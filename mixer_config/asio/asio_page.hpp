#pragma once
// The ASIO page's state; its operations are members of CMixerConfigDlg (asio_page.cpp).

struct AsioPage {};
