/* Registers the four native services with an engine, in their fixed order.
 * A registrar the engine refuses is reported on standard error and skipped;
 * start-up goes on without that service. Shared by every host. */
#ifndef DEXARO_PLUGIN_REGISTRANT_H
#define DEXARO_PLUGIN_REGISTRANT_H

#include "dexaro_engine.h"

#include <stdio.h>

static inline void DexaroRegisterPlugins(DexaroEngineRef engine)
{
    struct Plugin
    {
        const char *name;
        void (*registerWith)(DexaroPluginRegistrarRef);
    };
    const struct Plugin plugins[] = {
        {DEXARO_PLUGIN_FILE_DROP, DexaroFileDropPluginRegisterWithRegistrar},
        {DEXARO_PLUGIN_FILE_SAVE, DexaroFileSavePluginRegisterWithRegistrar},
        {DEXARO_PLUGIN_FILE_OPEN, DexaroFileOpenPluginRegisterWithRegistrar},
        {DEXARO_PLUGIN_URL_LAUNCHER, DexaroUrlLauncherPluginRegisterWithRegistrar},
    };
    for (size_t i = 0; i < sizeof plugins / sizeof plugins[0]; ++i) {
        DexaroPluginRegistrarRef registrar = DexaroEngineGetPluginRegistrar(engine, plugins[i].name);
        if (!registrar) {
            fprintf(stderr, "Could not register the %s plug-in; continuing without it.\n", plugins[i].name);
            fflush(stderr);
            continue;
        }
        plugins[i].registerWith(registrar);
    }
}

#endif /* DEXARO_PLUGIN_REGISTRANT_H */
