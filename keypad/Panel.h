// The keypad as an input method: the host selects it into its panel window,
// feeds it the panel's information and the key callback, and may latch its
// F key through an 8-byte data block.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "keypadcore/KeyboardSummary.h"
#include "keypadcore/KeypadSelection.h"
#include "keypadcore/PanelWindowClass.h"
#include "platform/sip.h"

class CPanel : public IInputMethod {
public:
    static constexpr const char16_t* SummariesMutexName = u"AvailableKeyboardsMutex";

    // Without a module nothing can be selected.
    CPanel();
    // Holds the module while the object lives; its resources are the
    // button images and the options dialog.
    CPanel(ModuleLock* module, HINSTANCE moduleInstance);
    virtual ~CPanel();
    CPanel(const CPanel&) = delete;
    CPanel& operator=(const CPanel&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Select(HWND inputPanel) override;
    HRESULT Deselect() override;
    HRESULT Showing() override;
    HRESULT Hiding() override;
    HRESULT GetInfo(IMINFO* info) override;
    HRESULT ReceiveSipInfo(SIPINFO* info) override;
    HRESULT RegisterCallback(IIMCallback* callback) override;
    HRESULT GetImData(DWORD size, void* data) override;
    HRESULT SetImData(DWORD size, void* data) override;
    HRESULT UserOptionsDlg(HWND parent) override;

    const PanelWindowClass& Panel() const { return panel; }
    const KeypadImData& ImData() const { return imData; }
    const std::vector<KeyboardSummary>& Summaries() const { return summaries; }

private:
    // Copies the summaries under the cross-process mutex; false when the
    // mutex cannot be had.
    bool CopySummaries(std::vector<KeyboardSummary>& out) const;
    void BuildSummaries();
    void MakeImageLists();
    // True when both lists are gone.
    bool DestroyImageLists();

    std::atomic<ULONG> references{0};
    ModuleLock* module = nullptr;
    HINSTANCE instance = nullptr;
    HIMAGELIST wideImages = nullptr;
    HIMAGELIST narrowImages = nullptr;
    KeypadImData imData{0, 0};
    PanelWindowClass panel;
    std::vector<KeyboardSummary> summaries;
    IMINFO lastInfo{};
    SIPINFO sipInfo{};
};
