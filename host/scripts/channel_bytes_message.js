// Evaluated by the host for a channel message of bytes carried inside the script, as an array
// of numbers.
window[__TEMPLATE_internals__][__TEMPLATE_run_callback__](__TEMPLATE_channel__, { message: new Uint8Array(__TEMPLATE_bytes__).buffer, index: __TEMPLATE_index__ })
