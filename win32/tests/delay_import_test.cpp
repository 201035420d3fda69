// The delay-import libraries under a caller that names only an entry's import slot, as a header
// that declares the entry dllimport makes it: the slot must lead to the library. (The entry is
// declared here, without oleacc.h, so that this file alone reaches it that way.)
#include <windows.h>
#include <unknwn.h>

#include <gtest/gtest.h>

extern "C" __declspec(dllimport) HRESULT WINAPI ObjectFromLresult(LRESULT result, REFIID riid, WPARAM wParam,
                                                                  void** object);

TEST(DelayImportTest, AnEntryReachedThroughItsSlotLoadsItsLibrary) {
    // Read through the slot: 0 when the linker dropped the stub the slot first points to.
    const auto entry = &ObjectFromLresult;
    ASSERT_NE(reinterpret_cast<void*>(entry), nullptr);
    EXPECT_EQ(entry(0, IID_IUnknown, 0, nullptr), E_INVALIDARG);
    EXPECT_NE(::GetModuleHandleW(L"oleacc.dll"), nullptr);
}
