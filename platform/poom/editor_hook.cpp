/*
 * Keeps the editor and its owner window in process-wide atomics; runEditor loads the editor once,
 * so the pointer it tests is the one it calls.
 */
#include "poom/editor_hook.h"

#include <atomic>

namespace poom {

namespace {

std::atomic<Editor> currentEditor{nullptr};
std::atomic<HWND> currentOwner{nullptr};

} // namespace

void setEditor(Editor editor) {
    currentEditor.store(editor);
}

void setEditorOwner(HWND owner) {
    currentOwner.store(owner);
}

HRESULT runEditor(ItemKind kind, IUnknown* item) {
    Editor editor = currentEditor.load();
    return editor ? editor(kind, item, currentOwner.load()) : E_NOTIMPL;
}

} // namespace poom
