/*
 * Checks that ClientSettings::load reads each key from its INI section and falls back to the
 * default-constructed value for a missing file, an empty file, and each value it rejects. Every
 * case writes its bytes under kFileName in a fresh temporary folder, loads that path, and compares
 * the result field by field against an expected ClientSettings.
 */
#include "session/client_settings.h"
#include "printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kobanza;

namespace {

// A null ini means no file is written at all; an empty one writes an empty file.
struct SettingsCase {
    const char *name;
    QByteArray ini;
    ClientSettings expected;
};

// Builds an expected value from the defaults with one change; the lambdas in the cases capture
// nothing, so they convert to this function pointer.
ClientSettings With(void (*change)(ClientSettings &))
{
    ClientSettings s;
    change(s);
    return s;
}

class SettingsFile : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFile, EveryKeyIsReadOnceWithItsDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(ClientSettings::kFileName);
    // QByteArray() is null but "" is not, so this test separates the missing-file case from the
    // empty-file case.
    if (!GetParam().ini.isNull()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().ini);
    }
    const ClientSettings s = ClientSettings::load(path);
    const ClientSettings &e = GetParam().expected;
    // Compared one field at a time, so a failure names the field that differs.
    EXPECT_EQ(s.webHome, e.webHome);
    EXPECT_EQ(s.nonMemberPassword, e.nonMemberPassword);
    EXPECT_EQ(s.upgradePublicKey, e.upgradePublicKey);
    EXPECT_EQ(s.webCredentials.user, e.webCredentials.user);
    EXPECT_EQ(s.webCredentials.password, e.webCredentials.password);
    EXPECT_EQ(s.exemptStaffId, e.exemptStaffId);
    EXPECT_EQ(s.removableFolder, e.removableFolder);
}

// Case names become gtest parameter names, which must be identifiers, hence the underscores. The
// rejection cases show a home that is not an http address, a password of three characters and a
// blank folder each leaving the default in place.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsFile, ::testing::Values(
    SettingsCase{"missing_file_gives_the_defaults", QByteArray(), ClientSettings{}},
    SettingsCase{"empty_file_gives_the_defaults", "", ClientSettings{}},
    SettingsCase{"every_key_set",
                 "[web]\nhome=http://127.0.0.1:8080/\nuser=abc\npassword=12345\n"
                 "[signon]\nnonMemberPassword=pass9999\n"
                 "[upgrade]\npublicKey=/etc/club.pem\n"
                 "[lobby]\nexemptStaffId=abc00001\n"
                 "[library]\nremovableFolder=/mnt/usb\n",
                 With([](ClientSettings &s) {
                     s.webHome = QStringLiteral("http://127.0.0.1:8080/");
                     s.webCredentials = {QStringLiteral("abc"), QStringLiteral("12345")};
                     s.nonMemberPassword = QStringLiteral("pass9999");
                     s.upgradePublicKey = QStringLiteral("/etc/club.pem");
                     s.exemptStaffId = QStringLiteral("abc00001");
                     s.removableFolder = QStringLiteral("/mnt/usb");
                 })},
    SettingsCase{"web_home_that_is_no_web_address_keeps_the_default",
                 "[web]\nhome=file:///etc/passwd\n", ClientSettings{}},
    SettingsCase{"non_member_password_under_four_characters_keeps_the_default",
                 "[signon]\nnonMemberPassword=abc\n", ClientSettings{}},
    SettingsCase{"blank_removable_folder_keeps_the_mount_point",
                 "[library]\nremovableFolder=  \n", ClientSettings{}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
