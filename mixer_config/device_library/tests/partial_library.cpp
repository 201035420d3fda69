// A stand-in library with only some of the entries, for the binding's failure paths.
#include "interfaces/vlm_interface.hpp"

extern "C" {

int VLM_CALL VLM_GetProductId(const wchar_t*, int* productId) {
    *productId = 7;
    return vlm::kStatusDone;
}

int VLM_CALL VLM_IsUSBConnection(int) { return vlm::kStatusConnected; }

// Says done but gives no text.
int VLM_CALL VLM_GetDriverVersionText(int, const wchar_t** text) {
    *text = nullptr;
    return vlm::kStatusDone;
}

int VLM_CALL VLM_GetUSBInputAudioText(int, int, int, int, const wchar_t** text) {
    *text = nullptr;
    return vlm::kStatusDone;
}

int VLM_CALL VLM_GetLibraryVersionText(int, const wchar_t** text) {
    *text = L"0.1";
    return vlm::kStatusDone;
}

// Fails, but writes a port first: the caller's value is what the library left.
int VLM_CALL VLM_GetPortInfo(int, int* port) {
    *port = 1;
    return vlm::kStatusNotConnected;
}

}  // extern "C"
