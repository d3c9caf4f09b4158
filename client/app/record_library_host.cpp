/*
 * Opens the record library: marks the link's current window as the game record, builds the
 * controller with its ports and the removable-media folder, and returns a view that owns it;
 * closing sends the switcher back to the start window.
 */
#include "app/record_library_host.h"

#include "library/record_library.h"
#include "library/record_library_view.h"
#include "link/link.h"

namespace kobanza {

namespace {
class RecordLibraryHost final : public RecordLibraryView {
public:
    // The base view takes *controller while the parameter still holds it, before the move into
    // m_controller.
    explicit RecordLibraryHost(std::unique_ptr<RecordLibrary> controller)
        : RecordLibraryView(*controller), m_controller(std::move(controller))
    { }

private:
    std::unique_ptr<RecordLibrary> m_controller;
};
} // namespace

std::unique_ptr<QWidget> OpenRecordLibrary(AppContext &app, WindowSwitcher &switcher, const QString &sgfPath)
{
    app.link.setCurrentWindow(Window::GameRecord);
    auto controller = std::make_unique<RecordLibrary>(
        RecordLibrary::Ports{app.files, app.dialogs, app.timers, app.clock, app.desktop, app.link}, app.settings.removableFolder);
    QObject::connect(
        controller.get(), &RecordLibrary::closeRequested, &switcher, [&switcher] { switcher.openStart(); },
        Qt::QueuedConnection);
    if (!sgfPath.isEmpty()) {
        // Once the window stands, the file opens over it.
        QMetaObject::invokeMethod(
            controller.get(), [c = controller.get(), sgfPath] { c->openSgfFile(sgfPath); }, Qt::QueuedConnection);
    }
    return std::make_unique<RecordLibraryHost>(std::move(controller));
}

} // namespace kobanza
