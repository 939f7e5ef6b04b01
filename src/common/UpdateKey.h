#pragma once

#include <QByteArray>
#include <QString>

// The public key the download server's version files must be signed with,
// or why there is none to check them with.
struct TUpdateKey {
  QByteArray Key;
  // Names the setting at fault, or says that the build has no key; empty
  // when Key can verify signatures.
  QString Problem;
};

// One place a key may be named: its Base64 text and how the user would find
// the place ("the setting 'UpdatePublicKey' in /etc/...").
struct TUpdateKeySource {
  QString Text;
  QString Place;
};

// The first of Sources that names a key decides; a malformed key there is
// that place's fault and no later source is tried. When none names one, the
// build has no key and no update is checked.
TUpdateKey ResolveUpdateKey(const QList<TUpdateKeySource>& Sources);

// The key both programs trust: the machine-wide setting "UpdatePublicKey"
// (group [Update]) of a deployment, else the one in the user's own settings,
// else the release key the program was built with. Machine-wide settings that
// cannot be used give no key, and say why.
TUpdateKey UpdatePublicKey();
