"""map_models: threads by default, a Dask cluster when given a client, the
results of a serial loop either way."""

import numpy as np
import pytest

import planeframe
from frames import portal_results

PARAMS = [(4.0 + (k % 40) / 8, 3.0 + (k % 25) / 10, -5.0 - k % 17, 1.0 + k % 11, 0.5 + (k % 7) / 4)
          for k in range(1000)]


def same(one, other):
    return len(one) == len(other) and all(
        all((a == b).all() for pair_a, pair_b in zip(x, y) for a, b in zip(pair_a, pair_b))
        for x, y in zip(one, other))


@pytest.fixture(scope="module")
def serial():
    return [portal_results(p) for p in PARAMS]


def test_threads_give_the_serial_loop(serial):
    assert same(planeframe.map_models(portal_results, PARAMS), serial)
    assert same(planeframe.map_models(portal_results, PARAMS[:50], max_workers=1), serial[:50])
    assert planeframe.map_models(portal_results, []) == []


def test_a_local_cluster_of_two_workers_gives_the_serial_loop(serial):
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None, silence_logs=40) as cluster, \
            distributed.Client(cluster) as client:
        assert len(client.scheduler_info()["workers"]) == 2
        assert same(planeframe.map_models(portal_results, PARAMS, client=client), serial)
        assert same(planeframe.map_models(portal_results, PARAMS[:7], client=client, batch_size=2), serial[:7])
    assert isinstance(serial[0][0][0], np.ndarray)
