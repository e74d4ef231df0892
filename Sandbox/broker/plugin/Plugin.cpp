// Runs inside the broker, and lets in whoever has a pass in the folder that its one option names.

#include "Sandbox/broker/PassName.h"

#include <mosquitto.h>
#include <mosquitto_broker.h>
#include <mosquitto_plugin.h>
#include <unistd.h>

namespace {

std::string passFolder;

int checkPassword(int /*event*/, void* data, void* /*state*/)
{
    const auto* login = static_cast<mosquitto_evt_basic_auth*>(data);
    if (!login->username || !login->password)
        return MOSQ_ERR_AUTH;
    const std::string pass = passFolder + '/' + vantorel::sandbox::passName(login->username, login->password);
    return access(pass.c_str(), F_OK) == 0 ? MOSQ_ERR_SUCCESS : MOSQ_ERR_AUTH;
}

} // namespace

int mosquitto_plugin_version(int /*count*/, const int* /*supported*/)
{
    return 5;
}

int mosquitto_plugin_init(mosquitto_plugin_id_t* id, void** /*state*/, mosquitto_opt* options, int count)
{
    if (count != 1)
        return MOSQ_ERR_INVAL;
    passFolder = options[0].value;
    return mosquitto_callback_register(id, MOSQ_EVT_BASIC_AUTH, checkPassword, nullptr, nullptr);
}

int mosquitto_plugin_cleanup(void* /*state*/, mosquitto_opt* /*options*/, int /*count*/)
{
    return MOSQ_ERR_SUCCESS;
}
