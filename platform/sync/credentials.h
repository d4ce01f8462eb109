// An account's password, kept apart from the sync state: in the Secret Service through libsecret
// where one runs (the desktop's keyring), else in a file readable only by the user, in the device
// directory (secrets/NAME, the folder 0700 and the file 0600). Never in the registry, never in
// a log or a message.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace calsync {

enum class SecretPlace { SecretService, File };

// Keeps the password of the account of `device` (a device directory) named `account`; where it
// went in `place`. False with `error` set when neither place takes it.
bool storePassword(const std::filesystem::path& device, const std::string& account,
                   const std::string& password, SecretPlace& place, std::string& error);
std::optional<std::string> loadPassword(const std::filesystem::path& device, const std::string& account);
void forgetPassword(const std::filesystem::path& device, const std::string& account);

} // namespace calsync
