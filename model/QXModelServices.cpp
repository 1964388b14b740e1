/*
 * Builds the one shared service table on first use.
 */
#include "model/QXModelServices.h"

QXModelServices& QXModelServices::shared()
{
    static QXModelServices services;
    return services;
}
