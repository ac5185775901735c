// Evaluated by the host for a channel message parked in its queue: the page fetches it by its
// data id and hands the answer to the channel's callback.
window[__TEMPLATE_internals__].invoke(__TEMPLATE_fetch_command__, null, { headers: { [__TEMPLATE_channel_id_header__]: __TEMPLATE_data_id__ } }).then((response) => window[__TEMPLATE_internals__][__TEMPLATE_run_callback__](__TEMPLATE_channel__, { message: response, index: __TEMPLATE_index__ })).catch((error) => console.error(error))
