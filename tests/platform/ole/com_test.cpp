/*
 * Exercises the COM entry points against a small class made for the purpose. The tests cover
 * nested initialisation per thread, creation through the class registry, and the fixed interface
 * ids. A creation request goes from CoCreateInstance to the registered function, which builds a
 * Sample and asks it for the interface. A shared counter of live objects shows whether each path,
 * success or failure, leaves an object behind.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "objbase.h"
#include "ole/class_registry.h"

namespace {

const CLSID CLSID_Sample = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
const CLSID CLSID_Missing = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 9}};
const IID IID_Other = {0xABCDEF01, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};

std::atomic<int> liveObjects{0};

// Starts with one reference, owned by whoever constructs it, and deletes itself when Release
// brings the count to zero.
struct Sample final : IUnknown {
    ULONG references = 1;
    Sample() { ++liveObjects; }
    ~Sample() { --liveObjects; }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
};

// Drops the constructor's reference after the query. On success the count goes 1, 2, 1 and the
// caller owns the last one; for an unknown interface it goes from 1 to 0 and the object is
// destroyed here.
HRESULT createSample(const IID& iid, void** object) {
    auto* sample = new Sample;
    HRESULT result = sample->QueryInterface(iid, object);
    sample->Release();
    return result;
}

TEST(Com, InitialisationIsCountedPerThread) {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    // This thread already holds two initialisations, yet a new thread gets S_OK because its count
    // starts afresh.
    std::thread([] {
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        CoUninitialize();
    }).join();
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
}

TEST(Com, CreatesRegisteredClassesOnly) {
    ole::registerClass(CLSID_Sample, createSample);
    // A non-null start value makes the later null check prove that the failed call cleared the
    // pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_Missing, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);

    ASSERT_EQ(CoCreateInstance(CLSID_Sample, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), S_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(liveObjects, 1);
    EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
    EXPECT_EQ(liveObjects, 0);

    EXPECT_EQ(CoCreateInstance(CLSID_Sample, nullptr, CLSCTX_INPROC_SERVER, IID_Other, &object),
              E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(liveObjects, 0);

    // Lives on the stack, so its count must stay above zero: the last Release would run delete on
    // it.
    Sample outer;
    EXPECT_EQ(CoCreateInstance(CLSID_Sample, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(CoCreateInstance(CLSID_Sample, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_Sample, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr),
              E_POINTER);
}

TEST(Com, WellKnownInterfaceIds) {
    EXPECT_EQ(IID_IUnknown.Data1, 0u);
    EXPECT_EQ(IID_IClassFactory.Data1, 1u);
    EXPECT_EQ(IID_IUnknown.Data4[0], 0xC0);
    EXPECT_EQ(IID_IUnknown.Data4[7], 0x46);
    EXPECT_FALSE(IsEqualIID(IID_IUnknown, IID_IClassFactory));
}

} // namespace
