#pragma once

#include <QString>

// The machine-wide settings file an administrator keeps for a deployment:
// Quorvel/VantaMark9.ini in the system's configuration folders
// ($XDG_CONFIG_DIRS, /etc/xdg by default), never the user's own. Empty when
// there is none. Whatever lies at that name is the file, even when it cannot
// be read.
QString MachineSettingsFile();

// Why the machine-wide settings cannot be used: the file cannot be read or
// is damaged, or its "Update/CertificateAuthorities" names a file that does
// not exist or holds no certificate; each message names the file and the
// setting. Empty when there is no such file or all of it can be used.
QString MachineSettingsProblem();

// A value of the machine-wide settings ("Update/UpdatePublicKey"); empty
// when the file or the value is missing.
QString MachineSetting(const QString& Key);

// A deployment whose download server shows a certificate of its own
// authority names that authority's certificates (a PEM file) in the
// machine-wide setting "Update/CertificateAuthorities"; every connection of
// the program then trusts them besides the system's. The user's own settings
// cannot add trust.
void TrustMachineCertificateAuthorities();
