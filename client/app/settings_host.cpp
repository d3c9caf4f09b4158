/*
 * Opens the settings window for the switcher: a SettingsHost view owns the SettingsWindow
 * controller, loaded before the view is built, and its closed signal returns to the start window.
 * The profile entry and the phrase registration are built on request as raw controller and view
 * pairs, each controller parented to its view, shown window-modal over the settings window and
 * deleted on close together with their controller.
 */
#include "app/settings_host.h"

#include "board/window_background.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "settings/phrase_registration_view.h"
#include "settings/profile_entry.h"
#include "settings/profile_entry_view.h"
#include "settings/settings_window_view.h"
#include "settings/settings_window.h"
#include "wire/notice_file.h"

namespace kobanza {

namespace {
// The settings window owning its controller and the member's identity as
// the profile registration needs it.
class SettingsHost final : public SettingsWindowView {
public:
    explicit SettingsHost(std::unique_ptr<SettingsWindow> controller)
        : SettingsWindowView(*controller)
        , m_controller(std::move(controller))
    {
    }
    SettingsWindow &controller() { return *m_controller; }
    // Refilled from the stored files each time the profile entry is requested.
    Identity identity;

private:
    std::unique_ptr<SettingsWindow> m_controller;
};

// A window in front of the settings window until it closes.
void ShowInFront(QWidget *window, QWidget *owner, const LocalFiles &files)
{
    // Qt::Window keeps it a separate top-level window, while the owner as parent keeps it in front
    // of the settings window, whose input the window modality blocks.
    window->setParent(owner, Qt::Window);
    window->setWindowModality(Qt::WindowModal);
    // With this, the close() in the controllers' closed handlers frees the view and, through
    // parenting, its controller.
    window->setAttribute(Qt::WA_DeleteOnClose);
    ApplyWindowBackground(window, LoadWindowBackground(files));
    window->resize(800, 600);
    window->show();
}
} // namespace

std::unique_ptr<QWidget> OpenSettingsWindow(AppContext &app, WindowSwitcher &switcher)
{
    auto controller = std::make_unique<SettingsWindow>(
        SettingsWindow::Ports{app.files, app.dialogs, app.credentials, &app.link});
    controller->load();
    SettingsWindow *c = controller.get();
    auto host = std::make_unique<SettingsHost>(std::move(controller));
    SettingsHost *window = host.get();
    QObject::connect(c, &SettingsWindow::closed, &switcher, [&switcher] { switcher.openStart(); },
                     Qt::QueuedConnection);
    QObject::connect(c, &SettingsWindow::profileEntryRequested, window, [&app, window] {
        // The profile is registered under the stored ID and handle name.
        Identity &id = window->identity;
        id.userId = app.files.readText(files::UserId).trimmed();
        id.handleName = app.files.readText(files::HandleName).trimmed();
        const QString base = app.files.readText(files::WebBase).trimmed();
        // A stored web base that IsWebBaseUrl rejects, or none at all, falls back to the settings'
        // web home.
        id.webBase = wire::IsWebBaseUrl(base) ? base : app.settings.webHome;
        auto *entry = new ProfileEntry({app.web, app.link, app.files, app.timers, app.dialogs}, id);
        entry->load();
        auto *view = new ProfileEntryView(*entry);
        entry->setParent(view);
        // Queued, so the view closes only after the entry's signal has returned; the link is told
        // the settings window is current again first.
        QObject::connect(entry, &ProfileEntry::closed, view, [&app, view] {
            app.link.setCurrentWindow(Window::Settings);
            view->close();
        }, Qt::QueuedConnection);
        ShowInFront(view, window, app.files);
    });
    QObject::connect(c, &SettingsWindow::phraseRegistrationRequested, window,
                     [&app, window](PhraseRegistration::List list) {
        auto *registration = new PhraseRegistration(app.files, app.dialogs, list);
        auto *view = new PhraseRegistrationView(*registration);
        registration->setParent(view);
        QObject::connect(registration, &PhraseRegistration::closed, view, [view] { view->close(); },
                         Qt::QueuedConnection);
        ShowInFront(view, window, app.files);
    });
    return host;
}

} // namespace kobanza
