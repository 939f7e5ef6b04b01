/*
 * Finds the public key that update files are checked with. UpdatePublicKey gathers candidate texts
 * from the machine-wide settings, the user's registry key and the build, in that order, and
 * ResolveUpdateKey takes the first that is not blank. KeyProblem decodes and checks that one text.
 * The result carries either a usable key or the reason there is none.
 */
#include "common/UpdateKey.h"

#include "common/MachineSettings.h"
#include "common/ReleaseBuild.h"
#include "platform/Registry.h"
#include "platform/SignatureCheck.h"

#include <QDir>

namespace {

const QString KeySetting = QStringLiteral("UpdatePublicKey");
const QString DesignerKey = QStringLiteral("\\Software\\Quorvel\\Vanta Mark9_ENG");

// Writes the decoded bytes to Key before they are checked, so after a returned problem Key may
// hold unusable bytes; ResolveUpdateKey clears them.
QString KeyProblem(const TUpdateKeySource& Source, QByteArray& Key)
{
  const auto Decoded =
      QByteArray::fromBase64Encoding(Source.Text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!Decoded)
    return QStringLiteral("%1 is not Base64 text.").arg(Source.Place);
  Key = *Decoded;
  if (const QString Problem = Ed25519KeyProblem(Key); !Problem.isEmpty())
    return QStringLiteral("%1 is no valid update key: %2.").arg(Source.Place, Problem);
  return {};
}

} // namespace

TUpdateKey ResolveUpdateKey(const QList<TUpdateKeySource>& Sources)
{
  for (const TUpdateKeySource& Source : Sources) {
    // Blank text counts as not named, so a setting with only spaces passes the turn to the next
    // source instead of failing as a bad key.
    if (Source.Text.trimmed().isEmpty())
      continue;
    TUpdateKey Resolved;
    Resolved.Problem = KeyProblem(Source, Resolved.Key);
    if (!Resolved.Problem.isEmpty())
      Resolved.Key.clear();
    return Resolved;
  }
  return {{},
          QStringLiteral("This build has no update key built in, so it checks for no updates. A release names "
                         "its key when it is built; an administrator may name one in the machine-wide settings.")};
}

TUpdateKey UpdatePublicKey()
{
  // The administrator's settings decide before the user's: when they cannot
  // be read, nothing else may decide in their place.
  if (const QString Problem = MachineSettingsProblem(); !Problem.isEmpty())
    return {{}, Problem};
  QList<TUpdateKeySource> Sources;
  if (const QString Machine = MachineSettingsFile(); !Machine.isEmpty())
    Sources.append({MachineSetting(QStringLiteral("Update/") + KeySetting),
                    QStringLiteral("The setting '%1' in %2").arg(KeySetting, QDir::toNativeSeparators(Machine))});
  TRegistry Registry(TRegistryRoot::CurrentUser);
  if (Registry.OpenKeyReadOnly(DesignerKey))
    Sources.append({Registry.ReadString(KeySetting), QStringLiteral("The setting '%1' in your settings (%2)")
                                                         .arg(KeySetting, QDir::toNativeSeparators(RegistryFolder()))});
  // Goes last because ResolveUpdateKey stops at the first text; placed earlier, a built-in key
  // would hide the settings.
  Sources.append({BuiltInUpdateKeyText(), QStringLiteral("The update key this build was made with")});
  return ResolveUpdateKey(Sources);
}
