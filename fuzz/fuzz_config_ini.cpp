// Config.ini fuzz target: any bytes as the settings file, read as at start-up; the text written
// back must read again to the same settings.
#include <QCoreApplication>
#include <cstdlib>

#include "core/app/AnsiCodec.h"
#include "core/app/AppSettings.h"
#include "core/app/ConfigFile.h"
#include "core/app/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    IniFile ini;
    ini.LoadText(bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3))
                                                  : AnsiCodec::Decode(bytes));
    AppSettings settings;
    WindowSettings window;
    ConfigFile::ReadKeys(ini, settings, window);
    ConfigFile::WriteKeys(ini, settings, window, window.FullScreen);

    IniFile again;
    again.LoadText(ini.ToText());
    AppSettings settingsAgain;
    WindowSettings windowAgain;
    ConfigFile::ReadKeys(again, settingsAgain, windowAgain);
    if (settingsAgain.IP != settings.IP || settingsAgain.TimeOutTCP != settings.TimeOutTCP ||
        windowAgain.Width != window.Width || windowAgain.ColumsWidth != window.ColumsWidth)
        std::abort();
    return 0;
}
