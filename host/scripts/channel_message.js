// Evaluated by the host for a channel message carried inside the script: the JSON value itself.
window[__TEMPLATE_internals__][__TEMPLATE_run_callback__](__TEMPLATE_channel__, { message: __TEMPLATE_message__, index: __TEMPLATE_index__ })
