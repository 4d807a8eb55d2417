"""Checks a Windows plug-in DLL as a Windows machine would see it: its version block, or that it
needs only Windows' own DLLs and exports its format's entry points.

    check_dll.py version-block <dll>
    check_dll.py imports-and-exports <vst3|vst2> <dll>
"""

import os
import sys

import pefile

# Each edition's description, by its files' name.
DESCRIPTIONS = {
    "Orvo3D_stereoin": "Orvo3D stereo input",
    "Orvo3DA_stereoin": "Orvo3D Ambi stereo input",
    "Orvo3D_monoin": "Orvo3D mono input",
    "Orvo2D_stereoin": "Orvo2D stereo input",
    "Orvo2D_monoin": "Orvo2D mono input",
}

# DLLs that every Windows x64 installation has in its system folder. A DLL of the compiler's
# run-time or of a library (libstdc++-6, libwinpthread-1, libgcc_s_seh-1, zlib1, libfftw3f-3,
# libpng16...) is not among them: a user's machine would not have it.
SYSTEM_DLLS = {
    "advapi32.dll", "comdlg32.dll", "d2d1.dll", "d3d11.dll", "dwrite.dll", "dxgi.dll", "gdi32.dll",
    "imm32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll", "opengl32.dll",
    "rpcrt4.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "version.dll", "wininet.dll",
    "winmm.dll", "ws2_32.dll", "wsock32.dll",
}

EXPORTS = {
    "vst3": {"GetPluginFactory", "InitDll", "ExitDll"},
    "vst2": {"VSTPluginMain"},
}

VS_FF_FILETYPE_DLL = 2


def edition_of(path):
    name = os.path.basename(path).split(".")[0]
    if name not in DESCRIPTIONS:
        raise SystemExit(f"{path}: no edition is named {name}")
    return name


def version_block(path):
    description = DESCRIPTIONS[edition_of(path)]
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    failures = []

    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        return [f"{path} has no version block"]
    fixed = pe.VS_FIXEDFILEINFO[0]
    for what, high, low in (("file", fixed.FileVersionMS, fixed.FileVersionLS),
                            ("product", fixed.ProductVersionMS, fixed.ProductVersionLS)):
        numbers = (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)
        if numbers != (0, 0, 5, 0):
            failures.append(f"fixed {what} version {numbers}, expected (0, 0, 5, 0)")
    if fixed.FileType != VS_FF_FILETYPE_DLL:
        failures.append(f"file type {fixed.FileType}, expected a DLL ({VS_FF_FILETYPE_DLL})")

    tables, translations = [], []
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            tables += info.StringTable
        elif info.Key == b"VarFileInfo":
            translations += [var.entry.get(b"Translation") for var in info.Var]

    expected = {
        "CompanyName": "Zentravo",
        "FileDescription": description,
        "FileVersion": "0.0.5",
        "ProductName": description,
        "ProductVersion": "0.0.5",
    }
    if [table.LangID.decode().upper() for table in tables] != ["040904E4"]:
        failures.append(f"string tables {[table.LangID for table in tables]}, expected one for 040904E4")
    else:
        actual = {key.decode(): value.decode() for key, value in tables[0].entries.items()}
        if actual != expected:
            failures.append(f"strings {actual}, expected {expected}")
    if translations != ["0x0409 0x04e4"]:
        failures.append(f"translations {translations}, expected ['0x0409 0x04e4']")
    return failures


def imports_and_exports(path, format_name):
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
                                           pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"]])
    failures = []

    imported = {entry.dll.decode().lower() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])}
    if not imported:
        failures.append("imports no DLL at all, not even kernel32.dll")
    strangers = sorted(imported - SYSTEM_DLLS)
    if strangers:
        failures.append(f"imports DLLs that Windows does not have: {strangers}")

    exported = set()
    if hasattr(pe, "DIRECTORY_ENTRY_EXPORT"):
        exported = {symbol.name.decode() for symbol in pe.DIRECTORY_ENTRY_EXPORT.symbols if symbol.name}
    if exported != EXPORTS[format_name]:
        failures.append(f"exports {sorted(exported)}, expected {sorted(EXPORTS[format_name])}")
    return failures


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "version-block":
        path, failures = arguments[1], version_block(arguments[1])
    elif len(arguments) == 3 and arguments[0] == "imports-and-exports" and arguments[1] in EXPORTS:
        path, failures = arguments[2], imports_and_exports(arguments[2], arguments[1])
    else:
        raise SystemExit(__doc__)
    for failure in failures:
        print(f"{path}: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
