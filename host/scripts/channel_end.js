// Evaluated by the host when it closes a channel: the end message.
window[__TEMPLATE_internals__][__TEMPLATE_run_callback__](__TEMPLATE_channel__, { end: true, index: __TEMPLATE_index__ })
