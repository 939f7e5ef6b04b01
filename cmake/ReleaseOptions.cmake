# What a release builds into both programs: the public half of the key that
# signs its version files, the update channel it follows, and its own release
# version and signing time, below which no version file is taken even where
# no release was recorded yet. Each value is checked here, before it becomes
# part of the program: a wrong key would build a program that can never update.
#
# Run as a script (cmake -DVM_UPDATE_PUBLIC_KEY=... -P ReleaseOptions.cmake),
# it checks the values it is given and nothing else.

# Base64 of 32 bytes is 43 characters and one "=": 256 bits leave the last
# character's two low bits empty, so it is one of 16. CMake's regular
# expressions have no counts, so the length is checked apart. A CMake false
# constant (OFF, NO, 0, ...-NOTFOUND) is no key either.
function(vm_check_update_key Key)
  if(Key STREQUAL "")
    return()
  endif()
  string(LENGTH "${Key}" Length)
  if(NOT Length EQUAL 44 OR NOT Key MATCHES "^[A-Za-z0-9+/]+[AEIMQUYcgkosw048]=$")
    message(FATAL_ERROR "VM_UPDATE_PUBLIC_KEY is not the Base64 of a 32-byte key (44 characters, as "
                        "tools/sign-update.sh new-key prints it): '${Key}'")
  endif()
endfunction()

# The release version as version files name it in PG_VER: dotted whole numbers.
function(vm_check_release_version Version)
  if(NOT Version MATCHES "^[0-9]+(\\.[0-9]+)*$")
    message(FATAL_ERROR "VM_RELEASE_VERSION is not a release version of dotted numbers such as 2026.2: '${Version}'")
  endif()
endfunction()

# When the release's version file was signed, as its SIGNED says (ISO 8601
# in UTC or with an offset); empty when the build sets no such floor.
function(vm_check_release_signed Signed)
  set(Digits2 "[0-9][0-9]")
  set(Date "[0-9][0-9][0-9][0-9]-${Digits2}-${Digits2}")
  set(Time "${Digits2}:${Digits2}:${Digits2}")
  if(NOT Signed STREQUAL "" AND NOT Signed MATCHES "^${Date}T${Time}(Z|[+-]${Digits2}:${Digits2})$")
    message(FATAL_ERROR "VM_RELEASE_SIGNED is not a signing time such as 2026-02-01T09:30:00Z: '${Signed}'")
  endif()
endfunction()

# Channel names go into the program as text and into version files as a value.
function(vm_check_update_channel Channel)
  if(NOT Channel MATCHES "^[A-Za-z0-9._-]+$")
    message(FATAL_ERROR "VM_UPDATE_CHANNEL is not a channel name of letters, digits, '.', '_' and '-': '${Channel}'")
  endif()
endfunction()

# Checks the four values and gives back in OutVar the definitions that carry
# them into src/common/ReleaseBuild.cpp.
function(vm_release_definitions OutVar Key Channel Version Signed)
  vm_check_update_key("${Key}")
  vm_check_update_channel("${Channel}")
  vm_check_release_version("${Version}")
  vm_check_release_signed("${Signed}")
  set(${OutVar}
      "VM_UPDATE_PUBLIC_KEY=\"${Key}\"" "VM_UPDATE_CHANNEL=\"${Channel}\"" "VM_RELEASE_VERSION=\"${Version}\""
      "VM_RELEASE_SIGNED=\"${Signed}\""
      PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(DEFINED VM_UPDATE_PUBLIC_KEY)
    vm_check_update_key("${VM_UPDATE_PUBLIC_KEY}")
  endif()
  if(DEFINED VM_RELEASE_VERSION)
    vm_check_release_version("${VM_RELEASE_VERSION}")
  endif()
  if(DEFINED VM_RELEASE_SIGNED)
    vm_check_release_signed("${VM_RELEASE_SIGNED}")
  endif()
endif()
