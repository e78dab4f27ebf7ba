# shellcheck shell=bash disable=SC2034 # for the sourcing scripts
# Sourced by the scripts that run Windows programs under Wine: the DLL
# overrides every unattended run shares.
#
# Wine's helpers that must not start on their own: the desktop menu builder,
# the .NET and Gecko installers' prompts and the crash debugger.
wine_quiet_overrides="winemenubuilder.exe=d;mscoree=d;mshtml=d;winedbg.exe=d"
# With no sound driver at all, for runs that expect no device.
wine_silent_overrides="$wine_quiet_overrides;winepulse.drv=d;winealsa.drv=d;wineoss.drv=d"
# With PulseAudio's driver alone, for runs that bring a private sound server.
wine_pulse_overrides="$wine_quiet_overrides;winealsa.drv=d;wineoss.drv=d"
