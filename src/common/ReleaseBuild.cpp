#include "common/ReleaseBuild.h"

// The values come from the build's options, checked when it was configured.

QString BuiltInUpdateKeyText()
{
  return QStringLiteral(VM_UPDATE_PUBLIC_KEY);
}

QString UpdateChannel()
{
  return QStringLiteral(VM_UPDATE_CHANNEL);
}

TReleaseFloor BuiltInReleaseFloor()
{
  return {QStringLiteral(VM_RELEASE_VERSION), QStringLiteral(VM_RELEASE_SIGNED)};
}
