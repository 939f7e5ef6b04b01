#pragma once

#include <QString>

// The machine-wide settings file an administrator keeps for a deployment:
// Quorvel/VantaMark9.ini in the system's configuration folders
// ($XDG_CONFIG_DIRS, /etc/xdg by default), never the user's own. Empty when
// there is none.
QString MachineSettingsFile();

// A value of the machine-wide settings ("Update/UpdatePublicKey"); empty
// when the file or the value is missing.
QString MachineSetting(const QString& Key);

// A deployment whose download server shows a certificate of its own
// authority names that authority's certificates (a PEM file) in the
// machine-wide setting "Update/CertificateAuthorities"; every connection of
// the program then trusts them besides the system's. The user's own settings
// cannot add trust.
void TrustMachineCertificateAuthorities();
