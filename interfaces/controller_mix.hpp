#pragma once
// The maker's master-out driver control library "VelmoraControllerMIX.dll", linked at load time
// through the import library built from VelmoraControllerMIX.def. Every entry answers an int
// status that its callers never use; every number is signed 32-bit.
#include <cstdint>

#if defined(VLM_MIX_BUILDING_LIBRARY)
#define VLM_MIX_API __declspec(dllexport)
#else
#define VLM_MIX_API __declspec(dllimport)
#endif

// One output device as the library reports it: the first two fields point to NUL-terminated
// ANSI texts (shown as "first - second"); the rest is the library's.
struct VLM_OutDeviceRecord {
    const char* first;
    const char* second;
    void* reserved[2];
};
static_assert(sizeof(void*) != 8 || sizeof(VLM_OutDeviceRecord) == 32, "the library fills 32 bytes");

extern "C" {
VLM_MIX_API int VLM_Initialize();
VLM_MIX_API int VLM_Finalize();
VLM_MIX_API int VLM_getRegBlockNum(int* blocks);
VLM_MIX_API int VLM_getRegByteNum(int* bytesPerSample);
VLM_MIX_API int VLM_getRegToggleNum(int* kernelBuffers);
VLM_MIX_API int VLM_getRegSampleRate(int* rate);
VLM_MIX_API int VLM_getNumOfSampleRate(int* count);
VLM_MIX_API int VLM_getSampleRate(int index, int* rate);
VLM_MIX_API int VLM_getDeviceListCount(int* count, int* second);
VLM_MIX_API int VLM_getOutDeviceList(int index, VLM_OutDeviceRecord* record);
VLM_MIX_API int VLM_setRegBlockNum(int blocks);
VLM_MIX_API int VLM_setRegByteNum(int bytesPerSample);
VLM_MIX_API int VLM_setRegToggleNum(int kernelBuffers);
VLM_MIX_API int VLM_setRegSampleRate(int rate);
}
