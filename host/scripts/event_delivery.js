// Evaluated by the host for each emission, in each web view with listeners of the event: the
// page's dispatch function, when this document has one, with the event and the listener ids.
if (typeof window[__TEMPLATE_dispatch_function__] === 'function') { window[__TEMPLATE_dispatch_function__]({event: __TEMPLATE_event__, payload: __TEMPLATE_payload__}, __TEMPLATE_ids__) }
