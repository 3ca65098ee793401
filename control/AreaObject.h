// One area result handed to a host: code, name, size, perimeter, page,
// index and multiplier. The object itself is IVORN_AreaObject3; the two
// older interfaces are parts of it that answer late-bound calls with their
// own members. Every live object keeps the module loaded.
#pragma once

#include "control/AreaInterface.h"
#include "controllink/AreaCommunication.h"

// The fields come first: the interfaces hold on to them.
class AreaObject final : private AreaFields, public AreaInterface {
public:
    AreaObject();
    AreaObject(const AreaObject&) = delete;
    AreaObject& operator=(const AreaObject&) = delete;

    void SetFromRecord(const AreaCommunication& record);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;

private:
    // IVORN_AreaObject or IVORN_AreaObject2 of the object.
    class OlderInterface final : public AreaInterface {
    public:
        OlderInterface(AreaObject& owner, REFIID iid) : AreaInterface(owner, iid), owner_(owner) {}
        HRESULT QueryInterface(REFIID iid, void** object) override { return owner_.QueryInterface(iid, object); }
        ULONG AddRef() override { return owner_.AddRef(); }
        ULONG Release() override { return owner_.Release(); }

    private:
        AreaObject& owner_;
    };

    ~AreaObject();

    ULONG references_ = 0;
    OlderInterface original_{*this, IID_IVORN_AreaObject};
    OlderInterface second_{*this, IID_IVORN_AreaObject2};
};
