#include "screens/QXPScreenServices.h"

QXPScreenServices& QXPScreenServices::shared()
{
    static QXPScreenServices services;
    return services;
}
