"""Many analyses at once: in threads of this process, or on a Dask cluster."""

import math
from concurrent.futures import ThreadPoolExecutor


def _run_batch(fn, batch):
    return [fn(params) for params in batch]


def map_models(fn, params, client=None, *, max_workers=None, batch_size=None):
    """``[fn(p) for p in params]``, computed in parallel, in order.

    Without a client, in threads of this process (``max_workers`` of them,
    by default as many as concurrent.futures chooses): planeframe analyses
    without holding the GIL, so threads run at once. With a
    ``dask.distributed`` Client, on its workers: ``fn`` and the parameters
    are sent to them (cloudpickle), in batches of ``batch_size`` parameter
    sets (by default about four batches per worker thread), and the results
    gathered back. ``fn`` builds and analyses a model from one parameter set
    and returns what is wanted of it (plain values or NumPy arrays), so the
    results are the same either way.
    """
    params = list(params)
    if client is None:
        if max_workers == 1:
            return [fn(p) for p in params]
        with ThreadPoolExecutor(max_workers=max_workers) as pool:
            return list(pool.map(fn, params))
    if not params:
        return []
    if batch_size is None:
        threads = sum(client.nthreads().values()) or 1
        batch_size = max(1, math.ceil(len(params) / (4 * threads)))
    batches = [params[k:k + batch_size] for k in range(0, len(params), batch_size)]
    futures = client.map(_run_batch, [fn] * len(batches), batches, pure=False)
    return [result for batch in client.gather(futures) for result in batch]
